#include "record/world_bytes.h"

#include <bit>
#include <cstring>

#include "record/bytes.h"
#include "sim/state_fields.h"

namespace vfoot::record {

void AppendWorld(std::string& out, const World& world) {
  Put(out, static_cast<int32_t>(world.Game.Objects.size()));
  VisitStateFields(world, [&out](auto field) { Put(out, field); });
}

std::optional<World> ParseWorld(std::string_view bytes, int32_t count) {
  ByteReader in(bytes);
  if (in.Get<int32_t>() != count || count < 1) return std::nullopt;
  World world(count);
  VisitStateFields(world, [&in](auto& field) { field = in.Get<std::remove_reference_t<decltype(field)>>(); });
  if (in.Failed() || in.Left() != 0) return std::nullopt;
  return world;
}

uint64_t TickDigest(const World& world) {
  // Word-wise FNV-style mixing: one multiply per 8 bytes instead of per byte.
  uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](uint64_t word) { h = (h ^ word) * 1099511628211ull; };
  for (const GameObject& body : world.Game.Objects) {
    mix(std::bit_cast<uint64_t>(body.X));
    mix(std::bit_cast<uint64_t>(body.Y));
    mix(std::bit_cast<uint64_t>(body.Vx));
    mix(std::bit_cast<uint64_t>(body.Vy));
    mix(std::bit_cast<uint64_t>(body.Omega));
    uint64_t label = 0;
    std::memcpy(&label, body.Label, sizeof body.Label);
    mix(label);
  }
  mix(static_cast<uint64_t>(world.State.GoalsRight) << 32 | static_cast<uint32_t>(world.State.GoalsLeft));
  return h;
}

}  // namespace vfoot::record
