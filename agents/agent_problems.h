// Telling the operator why a team plays without an agent.
#pragma once

#include <cstdio>

#include "agents/agents.h"

namespace vfoot {

// "<program>: team N has no agent: <reason>" on `err` for each team without
// one; the reason names the folder or file looked in, control bytes escaped.
void ReportAgentProblems(std::FILE* err, const char* program, const AgentTable& agents);

}  // namespace vfoot
