// The runner's side of seating the agents: its options as seat options,
// where in-process agents' output goes, and the per-team report of the JSON
// output.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/runner_options.h"
#include "match/match.h"
#include "sandbox/seat_teams.h"

namespace vfoot::cli {

// A team that replays its recorded commands (--keep-team) gets no seat.
sandbox::SeatOptions SeatOptionsFrom(const RunnerOptions& options);

// Where each team's commands come from when not from an agent: the
// recording --from reads for the team --keep-team names, "" otherwise.
std::array<std::string, 2> RecordedSources(const RunnerOptions& options);

// Where --agent-log puts what in-process agents print (one file for both
// teams), or nullopt without --agent-log.
std::optional<std::filesystem::path> InProcessLog(const RunnerOptions& options);

// Both teams' reports after the match (team 1 scores into the right goal).
std::array<sandbox::TeamReport, 2> TeamReports(const sandbox::SeatedTeams& teams, const Match& match);

// The "teams" array: team, library, sha256, [recording,] goals, agent
// {status, [reason,] faults, first, cpu_seconds, limits}; "recording" names
// the recording a team replays (RecordedSources), whose library is then null.
nlohmann::ordered_json TeamsJson(const std::array<sandbox::TeamReport, 2>& reports,
                                 const std::array<std::string, 2>& recorded);

}  // namespace vfoot::cli
