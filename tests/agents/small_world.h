// A world built in code for snapshot and steering tests: a ball and robots
// with set positions and velocities, published in a block of its own.
#pragma once

#include <cstring>

#include "protocol/snapshot.h"
#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::testing {

struct SmallWorld {
  explicit SmallWorld(int32_t count) : State(count), Block(count) {
    MatchParameters& game = Model.Parameters;
    game.Count = count;
    game.Team1Count = (count - 1) / 2;
    game.HalfLength = 150;
    game.Width = 300;
    game.GoalWidth = 100;
    game.MaxRobotSpeed = 4;
    game.MaxAccel = 3;
    game.MaxOmega = 2;
    for (int32_t i = 0; i < count; ++i) {
      GameObject& body = State.Bodies[i];
      body.X = -100.0 + 10 * i;
      body.Y = 50.0 + 5 * i;
      body.Vx = 0;
      body.Vy = 0;
      body.Mass = i == 0 ? 1 : 10;
      body.Radius = i == 0 ? 4 : 7;
      body.Kind = i == 0 ? 'b' : 'r';
      std::memcpy(body.Label, i == 0 ? "Ball " : "Robot", 6);
    }
    Fill();
  }
  void Fill() { FillSnapshot(Block, Model, State); }

  MatchModel Model;  // the parameters only: no formation
  World State;
  WorldSnapshot Block;
};

}  // namespace vfoot::testing
