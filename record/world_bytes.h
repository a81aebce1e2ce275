// A whole match state as bytes (every field of the full-state layout, in
// VisitStateFields order, little-endian), and the short per-tick digest
// that lets a check name the first tick at which a replay parts from its
// recording.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/records.h"

namespace vfoot::record {

// Appends the body count, then every field of `world` with the match's
// `parameters` where the layout holds them.
void AppendWorld(std::string& out, const MatchParameters& parameters, const World& world);

// What AppendWorld wrote, read back.
struct ParsedWorld {
  MatchParameters Parameters;
  World State;
};

// Reads what AppendWorld wrote; nullopt when the bytes are too few, too many,
// the body count is not `count`, or the team starts are not the ones the
// parameters give.
std::optional<ParsedWorld> ParseWorld(std::string_view bytes, int32_t count);

// A cheap hash of the bodies' positions, velocities, turn rates and labels
// and the score: taken every tick, so it must cost next to nothing beside the step.
uint64_t TickDigest(const World& world);

}  // namespace vfoot::record
