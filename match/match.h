// Running a match: the model and state loaded from a match folder, the
// published block, the seated agents, and the tick that joins them:
// collect the commands, step, publish.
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
#include "sim/motion.h"
#include "sim/records.h"
#include "sim/rules.h"

namespace vfoot {

// A Match is its state (the World it derives from: saving a match is
// `World saved = match;`, restoring it `static_cast<World&>(match) = saved;`)
// plus the start formation and what running it needs.
struct Match : World {
  explicit Match(int32_t count);

  vfoot::Face Face;            // the model: constant after loading
  StepWorkspace Workspace;
  WorldSnapshot Snapshot;      // the published block
  std::array<TeamAgent*, 2> Agents{};  // team 1, team 2; none: every command 0.0
  HandControl Hand;            // written by the window or the runner
  std::array<TeamFaults, 2> Faults;   // failed agent calls per team
  CommandCollector Collector;
  std::vector<RobotCommand> Commands;  // the last tick's, by body number
  // The seed the random generator was seeded with, as the 32-bit value that
  // --seed (or the Seed line) gives to replay the same match.
  int32_t SeedUsed = 0;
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

// Builds the match from "arg.cfg", "TEAM1.cfg" and "TEAM2.cfg" in `dir`, in
// its first kickoff formation, published in Snapshot. Throws ConfigError.
std::unique_ptr<Match> LoadMatch(const std::filesystem::path& dir, const LoadOptions& options = {});


// Readies a match whose records are filled and whose first kickoff is
// placed: reserves the step tables and the agent phase's buffers, allocates
// and fills the snapshot block, and starts the first half (Clock 0, Half 1).
void StartMatch(Match& match);

// One tick: the agents' commands (kept in match.Commands), the step, the
// block published. Returns 0, 1 (right goal) or 2 (left goal).
int32_t MatchTick(Match& match, double dt = StepSeconds);

// Kickoff formation and a cleared stall counter (the window's reset too).
inline void KickoffReset(Match& match) { KickoffReset(match.Face, match); }

}  // namespace vfoot
