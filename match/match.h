// Running a match: its constant model and its state, the agents seated for
// both teams, and the block published to them, joined by the tick: collect
// the commands, step, publish.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agents/agents.h"
#include "agents/collect_commands.h"
#include "agents/team_agent.h"
#include "agents/team_faults.h"
#include "protocol/snapshot.h"
#include "sim/model.h"
#include "sim/motion.h"
#include "sim/records.h"
#include "sim/rules.h"

namespace vfoot {

// A match run. Saving its state is `World saved = match.World;`, restoring
// it `Restore(match, saved)`, which publishes it too.
struct Match {
  // Readies `world` (a state of the model's bodies) to be played on: the
  // step tables and the agent phase's buffers reserved, the block published.
  // `seedUsed` is what SeedUsed reports. Throws std::invalid_argument for a
  // state of another number of bodies.
  Match(MatchModel model, vfoot::World world, int32_t seedUsed = 0);
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  const MatchModel Model;              // constant for the match's life
  vfoot::World World;                  // the state
  WorldSnapshot Snapshot;              // the published block: World as the agents see it
  std::array<TeamAgent*, 2> Agents{};  // team 1, team 2; none: every command 0.0
  HandControl Hand;                    // written by the window or the runner
  std::array<TeamFaults, 2> Faults;    // failed agent calls per team
  std::vector<RobotCommand> Commands;  // the last tick's, by body number
  // The seed the random generator was seeded with, as the 32-bit value that
  // --seed (or the Seed line) gives to replay the same match.
  int32_t SeedUsed = 0;

  // Scratch of the tick, reused so that a tick allocates nothing.
  StepWorkspace Workspace;
  CommandCollector Collector;
};

struct LoadOptions {
  std::optional<int32_t> Seed;  // replaces the Seed of the parameter file
  // The seed taken when the one in force is 0; unset: milliseconds since
  // the process started, as the window does it.
  std::optional<uint32_t> SeedForZero;
  // Receives the readers' warnings (a cut line, a decimal point between
  // digits); without it a load that succeeds prints them on standard error.
  std::vector<std::string>* Warnings = nullptr;
};

// The match of folder `dir` ("arg.cfg", "TEAM1.cfg" and "TEAM2.cfg") at its
// first kickoff, published. Throws ConfigError.
std::unique_ptr<Match> LoadMatch(const std::filesystem::path& dir, const LoadOptions& options = {});

// One tick: the agents' commands (kept in match.Commands) from the block
// published, the step, the new state published. Returns 0, 1 (right goal)
// or 2 (left goal).
int32_t MatchTick(Match& match, double dt = StepSeconds);

// Replaces the state (a state of the model's bodies, std::invalid_argument
// otherwise) and publishes it.
void Restore(Match& match, const World& world);

// Kickoff formation and a cleared stall counter (the window's reset too),
// published.
void KickoffReset(Match& match);

}  // namespace vfoot
