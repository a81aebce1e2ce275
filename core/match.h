// The running match: loading it from its files and advancing it tick by tick.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "agents/agents.h"
#include "agents/snapshot.h"
#include "core/physics.h"
#include "core/world.h"

namespace vfoot {

// The simulation step the window and the runner use, in seconds.
inline constexpr double TickSeconds = 0.05;

// The records (Face, Game, State, Random) and what running them needs.
struct Match : World {
  explicit Match(int32_t count);

  StepWorkspace Workspace;
  WorldSnapshot Snapshot;      // the published block
  const AgentTable* Agents = nullptr;  // none: every command is 0.0
  HandControl Hand;            // written by the window or the runner

  // The block as the agent phase starts, with the labels copied back so
  // far: each agent gets a copy of it, the bytes a fresh fill would give.
  WorldSnapshot AgentView;
};

struct LoadOptions {
  std::optional<int32_t> Seed;  // replaces the Seed of the parameter file
};

// Builds the match from "arg.cfg", "TEAM1.cfg" and "TEAM2.cfg" in `dir`, in
// its first kickoff formation, published in Snapshot. Throws ConfigError.
std::unique_ptr<Match> LoadMatch(const std::filesystem::path& dir, const LoadOptions& options = {});

// Readies a match whose records are filled and whose first kickoff is
// placed: reserves the step tables, allocates and fills the snapshot block,
// and starts the first half (Clock 0, Half 1).
void StartMatch(Match& match);

// One tick: agents, motion, stalled-ball rule, clock and halves. Returns 0,
// 1 (right goal) or 2 (left goal).
int32_t MatchTick(Match& match, double dt);

// Kickoff formation and a cleared stall counter (the window's reset too).
void KickoffReset(Match& match);

// 0, 1 (slow ball along a wall) or 2 (ball in a corner).
int32_t BallStallLevel(const PGameData& game);

}  // namespace vfoot
