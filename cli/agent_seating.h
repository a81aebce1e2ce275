// The runner's side of seating the agents: its options as seat options,
// where in-process agents' output goes, and the per-team report of the JSON
// output.
#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/runner_options.h"
#include "match/match.h"
#include "sandbox/seat_teams.h"

namespace vfoot::cli {

sandbox::SeatOptions SeatOptionsFrom(const RunnerOptions& options);

// Where --agent-log puts what in-process agents print (one file for both
// teams), or nullopt without --agent-log.
std::optional<std::filesystem::path> InProcessLog(const RunnerOptions& options);

// Both teams' reports after the match (team 1 scores into the right goal).
std::array<sandbox::TeamReport, 2> TeamReports(const sandbox::SeatedTeams& teams, const Match& match);

// The "teams" array: team, library, sha256, goals, agent {status, [reason,]
// faults, first, cpu_seconds, limits}.
nlohmann::ordered_json TeamsJson(const std::array<sandbox::TeamReport, 2>& reports);

}  // namespace vfoot::cli
