#include "record/world_bytes.h"

#include <bit>
#include <cstring>

#include "record/bytes.h"
#include "sim/state_fields.h"
#include "sim/state_hash.h"

namespace vfoot::record {

void AppendWorld(std::string& out, const MatchParameters& parameters, const World& world) {
  Put(out, static_cast<int32_t>(world.Bodies.size()));
  const StateLayoutExtras extras = ExtrasOf(parameters);
  VisitStateFields(parameters, world, extras, [&out](auto field) { Put(out, field); });
}

std::optional<ParsedWorld> ParseWorld(std::string_view bytes, int32_t count) {
  ByteReader in(bytes);
  if (in.Get<int32_t>() != count || count < 1) return std::nullopt;
  ParsedWorld parsed{{}, World(count)};
  // The flag once kept in the state is read and not kept: a window paused
  // as it wrote a full state wrote 1 there.
  StateLayoutExtras extras;
  VisitStateFields(parsed.Parameters, parsed.State, extras,
                   [&in](auto& field) { field = in.Get<std::remove_reference_t<decltype(field)>>(); });
  if (in.Failed() || in.Left() != 0) return std::nullopt;
  const StateLayoutExtras expected = ExtrasOf(parsed.Parameters);
  if (extras.Team1 != expected.Team1 || extras.Team2 != expected.Team2) return std::nullopt;
  return parsed;
}

uint64_t TickDigest(const World& world) {
  // Three independent FNV-style chains, one multiply per body each, so that
  // the multiplies overlap instead of waiting on one another.
  constexpr uint64_t Prime = HashPrime;
  uint64_t a = HashStart, b = a, c = a;
  for (const GameObject& body : world.Bodies) {
    uint64_t label = 0;
    std::memcpy(&label, body.Label, sizeof body.Label);
    a = (a ^ std::bit_cast<uint64_t>(body.X) ^ std::rotl(std::bit_cast<uint64_t>(body.Vx), 17)) * Prime;
    b = (b ^ std::bit_cast<uint64_t>(body.Y) ^ std::rotl(std::bit_cast<uint64_t>(body.Vy), 31)) * Prime;
    c = (c ^ std::bit_cast<uint64_t>(body.Omega) ^ label) * Prime;
  }
  const uint64_t score = static_cast<uint64_t>(world.State.GoalsRight) << 32 | static_cast<uint32_t>(world.State.GoalsLeft);
  return ((a ^ std::rotl(b, 21) ^ std::rotl(c, 42)) ^ score) * Prime;
}

}  // namespace vfoot::record
