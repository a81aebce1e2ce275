// A world built in code for snapshot and steering tests: a ball and robots
// with set positions and velocities, published in a block of its own.
#pragma once

#include <cstring>

#include "protocol/snapshot.h"
#include "sim/records.h"

namespace vfoot::testing {

struct SmallWorld {
  explicit SmallWorld(int32_t count) : Game(count), Block(count) {
    Game.Count = count;
    Game.Team1Count = (count - 1) / 2;
    Game.HalfLength = 150;
    Game.Width = 300;
    Game.GoalWidth = 100;
    Game.MaxRobotSpeed = 4;
    Game.MaxAccel = 3;
    Game.MaxOmega = 2;
    for (int32_t i = 0; i < count; ++i) {
      GameObject& body = Game.Objects[i];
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
  void Fill() { FillSnapshot(Block, Game); }

  PGameData Game;
  WorldSnapshot Block;
};

}  // namespace vfoot::testing
