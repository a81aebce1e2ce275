/*
 * Writes one line per team whose problem text is non-empty, then flushes so that the lines are out
 * before the caller goes on.
 */
#include "agents/agent_problems.h"

#include <string>

#include "config/printable.h"

namespace vfoot {

void ReportAgentProblems(std::FILE* err, const char* program, const AgentTable& agents) {
  const std::string* problems[] = {&agents.Team1Problem, &agents.Team2Problem};
  for (int team = 0; team < 2; ++team) {
    if (problems[team]->empty()) continue;
    std::fprintf(err, "%s: team %d has no agent: %s\n", program, team + 1, Printable(*problems[team]).c_str());
  }
  std::fflush(err);
}

}  // namespace vfoot
