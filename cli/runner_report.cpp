/*
 * Builds the runner's messages about goals, agents, an early end and a wrong --hand number. The
 * functions keep no state; PrintTeamAgents writes to the stream it is given, and the others return
 * text for the caller to print.
 */
#include "cli/runner_report.h"

#include "config/printable.h"

namespace vfoot::cli {

std::string GoalScorer(int32_t result, int32_t goalsRight, int32_t goalsLeft) {
  return "team " + std::to_string(result == 1 ? 1 : 2) + " scores, " + std::to_string(goalsRight) + ":" +
         std::to_string(goalsLeft);
}

void PrintTeamAgents(std::FILE* out, const AgentTable& agents, const std::array<std::string, 2>& recorded) {
  // A team has its agent when nothing kept it from one (the entry point
  // itself is known only where the library was loaded: not when sandboxed).
  const std::string* problems[] = {&agents.Teams[0].Problem, &agents.Teams[1].Problem};
  const std::filesystem::path* paths[] = {&agents.Teams[0].Path, &agents.Teams[1].Path};
  for (int team = 0; team < 2; ++team) {
    const std::string& recording = recorded[static_cast<std::size_t>(team)];
    // The order of the tests matters: a recording wins even where the agent table holds a problem
    // for that team, and the path is shown only when there is neither.
    const std::string shown = !recording.empty()        ? "recording " + Printable(recording)
                              : problems[team]->empty() ? Printable(paths[team]->string())
                                                        : "none";
    std::fprintf(out, "team %d agent %s\n", team + 1, shown.c_str());
  }
}

std::string FinalWhistleLine(int64_t played, int64_t asked) {
  return "final whistle after " + std::to_string(played) + " ticks (--ticks " + std::to_string(asked) +
         " asked for more)";
}

std::optional<std::string> HandNumberProblem(int32_t number, const Match& match) {
  // Count is one more than the number of robots: 11 gives the numbers 1 to 10. A Count of 1 leaves
  // no robot and gets its own message, as a range "1 to 0" would tell the user nothing.
  const int32_t robots = match.Model.Parameters.Count - 1;
  if (number >= 1 && number <= robots) return std::nullopt;
  if (robots < 1) return "--hand " + std::to_string(number) + " is no robot: this match has none";
  return "--hand " + std::to_string(number) + " is no robot: the robots of this match are 1 to " +
         std::to_string(robots);
}

}  // namespace vfoot::cli
