// A whole match state as bytes (every field in VisitStateFields order,
// little-endian), and the short per-tick digest that lets a check name the
// first tick at which a replay parts from its recording.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/records.h"

namespace vfoot::record {

// Appends the body count, then every field of `world`.
void AppendWorld(std::string& out, const World& world);

// Reads what AppendWorld wrote; nullopt when the bytes are too few, too many,
// or the body count is not `count`.
std::optional<World> ParseWorld(std::string_view bytes, int32_t count);

// A cheap hash of the bodies' positions, velocities, turn rates and labels
// and the score: taken every tick, so it must cost next to nothing beside the step.
uint64_t TickDigest(const World& world);

}  // namespace vfoot::record
