// A whole match state as bytes, and the digests that check it: the state as
// a keyframe holds it, the per-tick digest that lets a check name the first
// tick at which a replay parts from its recording, and the final state's
// hash. Each as the recording's format version has it: version 2 saves the
// state's own fields (StateFieldBytes) and hashes them with XXH3; version 1
// saved the full-state layout with the parameters (state_layout_v1.h) and
// hashed with FNV-1a.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::record {

// Appends the body count, then every field of `world` (version 2).
void AppendWorld(std::string& out, const World& world);

// Appends the body count, then the version-1 layout of `world` with the
// match's `parameters`.
void AppendWorldV1(std::string& out, const MatchParameters& parameters, const World& world);

// What AppendWorld or AppendWorldV1 wrote, read back.
struct ParsedWorld {
  std::optional<MatchParameters> Parameters;  // version 1 holds them
  World State;
};

// Reads a state of `count` bodies as format `version` writes it; nullopt
// when the bytes are too few, too many, the body count is not `count`, or
// (version 1) the team starts are not the ones the parameters give.
std::optional<ParsedWorld> ParseWorld(std::string_view bytes, int32_t count, uint32_t version);
// The same for the version-1 layout.
inline std::optional<ParsedWorld> ParseWorldV1(std::string_view bytes, int32_t count) {
  return ParseWorld(bytes, count, 1);
}

// The hash a keyframe holds of its field bytes (all but the body count).
uint64_t KeyframeHash(uint32_t version, std::string_view fields);

// The digest of the state after a tick: version 2 the state hash itself;
// version 1 a cheap chain over the bodies' positions, velocities, turn
// rates and labels and the score.
uint64_t TickDigest(uint32_t version, const World& world);

// The hash of the final state an end record holds: version 2 the state
// hash; version 1 FNV-1a over the version-1 layout.
uint64_t FinalStateHash(uint32_t version, const MatchModel& model, const World& world);

}  // namespace vfoot::record
