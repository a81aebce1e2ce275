#include "agents/agent_problems.h"

#include <string>

#include "config/printable.h"

namespace vfoot {

void ReportAgentProblems(std::FILE* err, const char* program, const AgentTable& agents) {
  for (int team = 0; team < 2; ++team) {
    const std::string& problem = agents.Teams[team].Problem;
    if (problem.empty()) continue;
    std::fprintf(err, "%s: team %d has no agent: %s\n", program, team + 1, Printable(problem).c_str());
  }
  std::fflush(err);
}

}  // namespace vfoot
