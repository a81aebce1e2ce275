/*
 * Turns a match's state and goals into a self-checking byte string and back. Both directions
 * compute the same model digest, so a save decodes only against a model whose formation and
 * parameters match. Decoding checks the seal first, then the model, then the sizes, before it
 * fills in the goals.
 */
#include "python/saved_match.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include "record/bytes.h"
#include "record/world_bytes.h"
#include "sim/state_hash.h"

namespace vfoot::python {

namespace {

// Bytes of one goal written field by field, 30 in all, without the padding a struct can have; it
// must change together with the fields in EncodeSave and DecodeSave.
constexpr std::size_t GoalBytes = 8 + 2 + 8 + 4 + 4 + 4;

uint64_t DigestOf(std::string_view bytes) {
  return HashBytes(HashStart, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

// Chains the formation arrays into one hash, then adds the parameters serialized with a default
// World, so a match's running state does not affect the digest.
uint64_t SaveModelDigest(const MatchModel& model) {
  const Face& face = model.Formation;
  uint64_t h = HashStart;
  const auto add = [&h](const auto& values) {
    h = HashBytes(h, reinterpret_cast<const unsigned char*>(values.data()), values.size() * sizeof(values[0]));
  };
  add(face.Side);
  add(face.Mass);
  add(face.Radius);
  add(face.Tag);
  add(face.StartX);
  add(face.StartY);
  add(face.StartVx);
  add(face.StartVy);
  std::string bytes;
  record::AppendWorldV1(bytes, model.Parameters, World());
  return HashBytes(h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string EncodeSave(const MatchModel& model, const World& state, const std::vector<GoalRecord>& goals) {
  std::string bytes(SaveMagic, sizeof SaveMagic);
  record::Put(bytes, SaveModelDigest(model));
  std::string world;
  record::AppendWorldV1(world, model.Parameters, state);
  record::Put(bytes, static_cast<uint32_t>(world.size()));
  bytes += world;
  record::Put(bytes, static_cast<uint32_t>(goals.size()));
  for (const GoalRecord& g : goals) {
    record::Put(bytes, g.Tick);
    record::Put(bytes, g.Half);
    record::Put(bytes, g.Clock);
    record::Put(bytes, g.Goal);
    record::Put(bytes, g.GoalsRight);
    record::Put(bytes, g.GoalsLeft);
  }
  // The digest is computed before Put appends it, so the seal covers everything but itself.
  record::Put(bytes, DigestOf(bytes));
  return bytes;
}

SavedMatch DecodeSave(std::string_view bytes, const MatchModel& model) {
  constexpr std::size_t Head = sizeof SaveMagic + sizeof(uint64_t);
  // The shortest input let through is 24 bytes (magic, model digest and seal), which keeps the
  // substr calls below in range.
  if (bytes.size() < Head + sizeof(uint64_t) || std::memcmp(bytes.data(), SaveMagic, sizeof SaveMagic) != 0) {
    throw std::invalid_argument("not a saved vfoot match");
  }
  const std::string_view body = bytes.substr(0, bytes.size() - sizeof(uint64_t));
  record::ByteReader tail(bytes.substr(body.size()));
  if (tail.Get<uint64_t>() != DigestOf(body)) throw std::invalid_argument("the saved match is damaged");
  record::ByteReader head(body.substr(sizeof SaveMagic));
  if (head.Get<uint64_t>() != SaveModelDigest(model)) {
    throw std::invalid_argument("the save is of another match (other configuration files)");
  }
  record::ByteReader rest(body.substr(Head));
  const auto worldBytes = rest.Get<uint32_t>();
  std::optional<record::ParsedWorld> world = record::ParseWorldV1(rest.Bytes(worldBytes), model.Parameters.Count);
  SavedMatch saved;
  const auto goals = static_cast<std::size_t>(rest.Get<uint32_t>());
  // The goal count is checked against the bytes left before it sizes the vector: 2 goals need
  // exactly 60, so neither a short nor an overlong tail passes.
  if (!world || world->Parameters != model.Parameters || rest.Failed() || rest.Left() != goals * GoalBytes) {
    throw std::invalid_argument("the saved match is damaged");
  }
  saved.Goals.resize(goals);
  for (GoalRecord& g : saved.Goals) {
    g.Tick = rest.Get<int64_t>();
    g.Half = rest.Get<int16_t>();
    g.Clock = rest.Get<double>();
    g.Goal = rest.Get<int32_t>();
    g.GoalsRight = rest.Get<int32_t>();
    g.GoalsLeft = rest.Get<int32_t>();
  }
  saved.State = std::move(world->State);
  return saved;
}

}  // namespace vfoot::python
