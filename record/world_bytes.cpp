/*
 * Converts a match state to bytes and back, and computes the hashes that check it. Anything other
 * than version 2 or later takes the version 1 path. Within a version, writing and parsing walk the
 * fields through the same visitor, so the visitor alone fixes their order and a change there
 * changes the format.
 */
#include "record/world_bytes.h"

#include <bit>
#include <cstring>

#include "record/bytes.h"
#include "record/state_layout_v1.h"
#include "sim/state_fields.h"
#include "sim/state_hash.h"

namespace vfoot::record {

void AppendWorld(std::string& out, const World& world) {
  Put(out, static_cast<int32_t>(world.Bodies.size()));
  VisitStateFields(world, [&out](auto field) { Put(out, field); });
}

void AppendWorldV1(std::string& out, const MatchParameters& parameters, const World& world) {
  Put(out, static_cast<int32_t>(world.Bodies.size()));
  // The extras are worked out from the parameters rather than read from the world, which lets
  // ParseWorld recompute and compare them.
  const StateLayoutExtras extras = ExtrasOf(parameters);
  VisitStateFieldsV1(parameters, world, extras, [&out](auto field) { Put(out, field); });
}

std::optional<ParsedWorld> ParseWorld(std::string_view bytes, int32_t count, uint32_t version) {
  ByteReader in(bytes);
  if (in.Get<int32_t>() != count || count < 1) return std::nullopt;
  ParsedWorld parsed{{}, World(count)};
  // Each read is as wide as the field's own type, so changing a field's type changes what old
  // bytes mean.
  const auto read = [&in](auto& field) { field = in.Get<std::remove_reference_t<decltype(field)>>(); };
  if (version >= 2) {
    VisitStateFields(parsed.State, read);
    // Both tests are needed: Failed() catches bytes that ran out, Left() catches bytes left over.
    if (in.Failed() || in.Left() != 0) return std::nullopt;
    return parsed;
  }
  // The flag once kept in the state is read and not kept: a window paused
  // as it wrote a full state wrote 1 there.
  MatchParameters parameters;
  StateLayoutExtras extras;
  VisitStateFieldsV1(parameters, parsed.State, extras, read);
  if (in.Failed() || in.Left() != 0) return std::nullopt;
  const StateLayoutExtras expected = ExtrasOf(parameters);
  if (extras.Team1 != expected.Team1 || extras.Team2 != expected.Team2) return std::nullopt;
  parsed.Parameters = parameters;
  return parsed;
}

uint64_t KeyframeHash(uint32_t version, std::string_view fields) {
  if (version >= 2) return StrongHash(fields.data(), fields.size());
  return HashBytes(HashStart, reinterpret_cast<const unsigned char*>(fields.data()), fields.size());
}

namespace {

// Version 1's digest: three independent FNV-style chains, one multiply per
// body each.
uint64_t ChainDigest(const World& world) {
  constexpr uint64_t Prime = HashPrime;
  uint64_t a = HashStart, b = a, c = a;
  for (const GameObject& body : world.Bodies) {
    uint64_t label = 0;
    // Bytes beyond the label stay zero, so the value depends on the label alone; Label must not
    // exceed eight bytes.
    std::memcpy(&label, body.Label, sizeof body.Label);
    // The rotation keeps equal bit patterns in X and Vx from cancelling out under XOR.
    a = (a ^ std::bit_cast<uint64_t>(body.X) ^ std::rotl(std::bit_cast<uint64_t>(body.Vx), 17)) * Prime;
    b = (b ^ std::bit_cast<uint64_t>(body.Y) ^ std::rotl(std::bit_cast<uint64_t>(body.Vy), 31)) * Prime;
    c = (c ^ std::bit_cast<uint64_t>(body.Omega) ^ label) * Prime;
  }
  // Right goals fill the upper half, left goals the lower: 2 right and 1 left give 0x200000001.
  // The uint32_t cast stops a negative left count from spreading into the upper half.
  const uint64_t score = static_cast<uint64_t>(world.State.GoalsRight) << 32 | static_cast<uint32_t>(world.State.GoalsLeft);
  return ((a ^ std::rotl(b, 21) ^ std::rotl(c, 42)) ^ score) * Prime;
}

}  // namespace

uint64_t TickDigest(uint32_t version, const World& world) {
  return version >= 2 ? StateHash(world) : ChainDigest(world);
}

uint64_t FinalStateHash(uint32_t version, const MatchModel& model, const World& world) {
  if (version >= 2) return StateHash(world);
  uint64_t hash = HashStart;
  const StateLayoutExtras extras = ExtrasOf(model.Parameters);
  // The hash is carried from field to field, so visiting order matters. The body count is not
  // hashed.
  VisitStateFieldsV1(model.Parameters, world, extras, [&hash](const auto& field) {
    unsigned char bytes[sizeof field];
    std::memcpy(bytes, &field, sizeof field);
    hash = HashBytes(hash, bytes, sizeof field);
  });
  return hash;
}

}  // namespace vfoot::record
