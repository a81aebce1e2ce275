// The match model: everything the configuration files define (parameters,
// start formation) and the field geometry derived from them. It never
// changes while a match is played; the state (World) is what changes.
#pragma once

#include <cstdint>

#include "sim/field.h"
#include "sim/records.h"

namespace vfoot {

struct MatchModel {
  MatchModel() = default;
  // Takes the parameters and the formation (Parameters.Count rows) and
  // derives the field geometry from the parameters.
  MatchModel(const MatchParameters& parameters, Face formation);
  bool operator==(const MatchModel&) const = default;

  MatchParameters Parameters;
  Face Formation;
  FieldGeometry Field;
};

// Throws std::invalid_argument unless `world` holds the model's Count bodies
// (none for a Count below 1): a state of another match.
void RequireModelBodies(const MatchModel& model, const World& world);

// A state of Parameters.Count bodies with every body at its start values
// (PlaceKickoff), the random generator seeded with `seed`, the first half
// about to start (Clock 0, Half 1) and no tick played.
World Kickoff(const MatchModel& model, uint32_t seed);

// Puts every body of `world` back to its start values from the model; the
// ball gets a random offset of -25..+26 in x and y (two draws of
// world.Random, x first).
void PlaceKickoff(const MatchModel& model, World& world);

}  // namespace vfoot
