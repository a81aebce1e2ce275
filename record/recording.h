// A match recording as read from its file: everything needed to rebuild the
// match and every tick of it, and how far the file could be trusted.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "agents/team_faults.h"
#include "sim/records.h"
#include "sim/rules.h"

namespace vfoot::record {

// A recording that cannot be used: unreadable, not a regular file, not a
// recording, a version this program does not read, a damaged file header,
// or damaged before its first complete keyframe.
// what() names the file and the reason.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RecordedLibrary {
  std::string Name;    // the file name as given (also when it did not load), empty when the team had none
  std::string Sha256;  // lower-case hex of the file's bytes, empty when it could not be read
};

struct Keyframe {
  World State;
  std::optional<MatchParameters> Parameters;  // as a version-1 full state holds them
  uint64_t Hash = 0;                          // the keyframe's hash as written
};

struct Recording {
  uint32_t Version = 0;  // the format version it was written in
  // The configuration files as they were read for the match.
  std::string ArgCfg, Team1Cfg, Team2Cfg;
  int32_t Seed = 0;   // the seed in use (a time-derived one as drawn)
  int32_t Count = 0;  // bodies, the ball included
  std::array<RecordedLibrary, 2> Libraries;

  // Ticks with commands, counted from 1; Commands holds Count entries per
  // tick, by body number (entry 0, the ball's, stays zero).
  int64_t Ticks = 0;
  std::vector<RobotCommand> Commands;
  std::vector<uint64_t> Digests;  // TickDigest(Version, state) after each tick
  std::vector<int64_t> Resets;    // ticks after which the kickoff formation was restored
  std::vector<Keyframe> Keyframes;  // ascending; the first at tick 0

  // Each team's agent faults over the match (team 1, team 2), when the
  // recording says (version 2 on, finished recordings only).
  std::optional<std::array<TeamFaults, 2>> Faults;

  bool Complete = false;   // the end record was read
  uint64_t FinalHash = 0;  // from the end record
  // Why the file ends early (truncated, damaged), naming it: empty for a
  // complete file. How far a replay then shows it is Replay::Notice().
  std::string Damage;

  // The tick of the last keyframe (a replay shows up to the last tick whose
  // digest it re-simulates after that: Replay::LastTick()).
  int64_t LastTick() const { return Keyframes.empty() ? 0 : Keyframes.back().State.Tick; }
  const RobotCommand* TickCommands(int64_t tick) const {
    return Commands.data() + static_cast<std::size_t>(tick - 1) * static_cast<std::size_t>(Count);
  }
};

// Reads a recording from memory; `name` is used in messages. A file that
// ends early or is damaged after its first keyframe gives what was intact,
// with Damage saying where it stopped. Throws RecordError otherwise.
Recording ParseRecording(std::string_view file, const std::string& name);

// Reads the file at `path`: a regular file only (a FIFO or a device is
// refused unread), its 16-byte header checked before the rest is read, and
// at most MaxExpandedBytes (record/expand.h) of it. Throws RecordError.
Recording ReadRecording(const std::filesystem::path& path);

}  // namespace vfoot::record
