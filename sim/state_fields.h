// Every field of a match state, visited in one fixed order: the one list
// that hashing, saving and loading a state all walk, so that none of them
// can leave a field out.
#pragma once

#include <bit>
#include <cstdint>

#include "sim/records.h"

namespace vfoot {

static_assert(std::endian::native == std::endian::little, "a state's bytes are its fields as the machine holds them");

// Calls visit(field) for each field of `body` (GameObject or const one):
// X, Y, Accel, Vx, Vy, Omega, Mass, Radius, Tag, Kind, then its Label as six
// chars.
template <typename B, typename Visitor>
void VisitBodyFields(B& body, Visitor&& visit) {
  visit(body.X);
  visit(body.Y);
  visit(body.Accel);
  visit(body.Vx);
  visit(body.Vy);
  visit(body.Omega);
  visit(body.Mass);
  visit(body.Radius);
  visit(body.Tag);
  visit(body.Kind);
  for (auto& c : body.Label) visit(c);
}

// Calls visit(field) for each field of `world` (World or const World), in
// this order: every body of world.Bodies (VisitBodyFields), then
// Clock, Minutes, Seconds, Half, GoalsRight, GoalsLeft, StallCounter, the
// random generator's state and Tick. Fields are int16_t, int32_t, int64_t,
// uint32_t, double or char. The bodies visited are the ones world.Bodies
// holds: a reader sizes it before visiting.
template <typename W, typename Visitor>
void VisitStateFields(W& world, Visitor&& visit) {
  for (auto& body : world.Bodies) VisitBodyFields(body, visit);
  auto& s = world.State;
  visit(s.Clock);
  visit(s.Minutes);
  visit(s.Seconds);
  visit(s.Half);
  visit(s.GoalsRight);
  visit(s.GoalsLeft);
  visit(s.StallCounter);
  visit(world.Random.State);
  visit(world.Tick);
}

// Calls take(bytes, size) with each field of `world` as its little-endian
// bytes, in VisitStateFields order: the bytes a state is saved and hashed as.
template <typename Take>
void StateFieldBytes(const World& world, Take&& take) {
  VisitStateFields(world, [&take](const auto& field) {
    unsigned char bytes[sizeof field];
    __builtin_memcpy(bytes, &field, sizeof field);
    take(bytes, sizeof field);
  });
}

}  // namespace vfoot
