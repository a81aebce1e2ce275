// A model together with a state, for tests, fuzzers and benchmarks that
// build bodies by hand rather than loading a match folder.
#pragma once

#include <cstdint>

#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::testing {

// The start formation of the bodies as they stand: kickoffs put them back
// where they are now.
inline void StartFromBodies(MatchModel& model, const World& world) {
  Face& face = model.Formation;
  for (int32_t i = 0; i < model.Parameters.Count; ++i) {
    const GameObject& body = world.Bodies[static_cast<std::size_t>(i)];
    face.Mass[i] = body.Mass;
    face.Radius[i] = body.Radius;
    face.StartX[i] = body.X;
    face.StartY[i] = body.Y;
    face.StartVx[i] = body.Vx;
    face.StartVy[i] = body.Vy;
  }
}

// The model with its field geometry derived again from its parameters, so
// that a test may change a parameter between steps.
inline const MatchModel& Rederived(MatchModel& model) {
  model.Field = GeometryOf(model.Parameters);
  return model;
}

// A model of `count` bodies (parameters and formation zero) and a state of
// as many.
struct ModelWorld {
  explicit ModelWorld(int32_t count) : World(count) {
    Model.Parameters.Count = count;
    Model.Formation = Face(count);
  }

  MatchModel Model;
  vfoot::World World;
};

}  // namespace vfoot::testing
