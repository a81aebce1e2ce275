// A world together with its start formation, for tests, fuzzers and
// benchmarks that build bodies by hand rather than loading a match folder.
#pragma once

#include <cstdint>

#include "sim/records.h"

namespace vfoot::testing {

// The start formation of the bodies as they stand: kickoffs put them back
// where they are now.
inline void StartFromBodies(const PGameData& game, Face& face) {
  for (int32_t i = 0; i < game.Count; ++i) {
    const GameObject& body = game.Objects[i];
    face.Mass[i] = body.Mass;
    face.Radius[i] = body.Radius;
    face.StartX[i] = body.X;
    face.StartY[i] = body.Y;
    face.StartVx[i] = body.Vx;
    face.StartVy[i] = body.Vy;
  }
}

struct ModelWorld : World {
  explicit ModelWorld(int32_t count) : World(count), Face(count) {}
  vfoot::Face Face;
};

}  // namespace vfoot::testing
