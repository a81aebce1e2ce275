// Writing a match as it is played: the configuration and agents first, then
// every tick's commands in batches handed to the writing process as soon as
// they fill (so a recorder killed with its program loses at most BatchTicks
// of play), a keyframe every KeyframeTicks, and an end record when the match
// is closed or reaches its final whistle. The file is written beside its
// target and moved over it whole (output/output_file.h) by the writing
// process (WriterProcess), which does so however the recorder ends.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agents/agents.h"
#include "match/match.h"
#include "record/recording.h"

namespace vfoot::record {

class WriterProcess;

// The file name and SHA-256 of an agent library; none for an empty path, no
// hash for what is not a regular file.
RecordedLibrary DescribeLibrary(const std::filesystem::path& path);

// Both teams' agents as the programs record them: each seated file's name
// with `digests`, the SHA-256 of what plays (sealed libraries, a folder's
// or a script's files: the seating knows them, a path alone does not);
// none for a team without a file.
std::array<RecordedLibrary, 2> RecordedAgents(const AgentTable& table, const std::array<std::string, 2>& digests);

class Recorder {
 public:
  // Starts writing `file` (refused when it is a FIFO, a device or a folder,
  // or its folder is missing) with the header and the keyframe of `match`
  // as it is now (tick 0 after loading): the texts of arg.cfg, TEAM1.cfg
  // and TEAM2.cfg in `dir`, match.SeedUsed, and the agent libraries that
  // play (team 1, team 2; see DescribeLibrary). Throws RecordError.
  Recorder(const std::filesystem::path& file, const std::filesystem::path& dir, const Match& match,
           const std::array<RecordedLibrary, 2>& libraries);
  // Writes `source`'s configuration and its recorded history up to `tick`
  // (a match played on from a recording is a whole match again), then
  // records on; `digests` are the state hashes after ticks 1..tick
  // (Replay::StateDigests: a source of an older format has others), and
  // `match` must hold the state at `tick`.
  Recorder(const std::filesystem::path& file, const Recording& source, const std::vector<uint64_t>& digests,
           int64_t tick, const Match& match, const std::array<RecordedLibrary, 2>& libraries);
  // Without Finish: the file gets every tick so far but no end record, as
  // when the program was killed.
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // After every MatchTick: the tick's commands (match.Commands) and digest,
  // and a keyframe when one is due; at the final whistle the recording is
  // finished (Finish then only says how that went). Allocates nothing.
  void Tick(const Match& match);
  // After a kickoff reset made outside the step (the window's button).
  void Reset(const Match& match);
  // The last keyframe and the end record, and the file moved over its
  // target; later ticks are not recorded. Throws RecordError when the file
  // could not be written (what was at the target then stays).
  void Finish(const Match& match);
  // Whether the recording was finished (at the final whistle, or Finish).
  bool Finished() const { return !writer_; }

 private:
  void Open(const std::filesystem::path& file, int32_t count, const std::string& header);
  void AppendTick(const RobotCommand* commands, uint64_t digest);
  void FlushBatch();
  void Keyframe(const World& world);
  void ResetRecord(int64_t tick);
  void Emit();
  // The end of the recording; `match` for its last keyframe and end
  // record, none for a recording that stops where it is.
  void Close(const Match* match);

  std::string name_;
  std::unique_ptr<WriterProcess> writer_;  // none once closed
  std::string problem_;  // why writing failed, once closed
  bool failed_ = false;
  int32_t robots_ = 0;
  int64_t ticks_ = 0;
  int64_t batchFirst_ = 1;
  int32_t batchSize_ = 0;
  std::vector<double> turns_, accels_;
  std::vector<char> labels_;
  std::vector<uint64_t> digests_;
  std::string payload_, record_;
  int64_t keyframeTick_ = -1;  // of the last keyframe written
};

}  // namespace vfoot::record
