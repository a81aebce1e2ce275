// Running foreign code (an agent library) so that nothing it does escapes
// into the simulator: exceptions, processor faults, a changed floating-point
// environment.
#pragma once

#include <optional>

#include "agents/team_agent.h"

namespace vfoot {

// Calls call(context). Returns Exception when it threw anything,
// ProcessorFault when it raised SIGSEGV, SIGBUS, SIGFPE or SIGILL (a stack
// overflow included), nothing when it returned normally. The signal handlers and the alternate signal stack are
// ours only for the duration of the call, or of the AgentCallScope open
// around it (agents.h). The floating-point control state (rounding mode,
// exception masks, flush-to-zero, denormals-are-zero, x87 precision) is put
// back as it was when the outermost scope opened, before returning either way;
// exception flags the agent raised may stay raised (nothing of ours reads them).
std::optional<FaultKind> CallContained(void (*call)(void*), void* context);

}  // namespace vfoot
