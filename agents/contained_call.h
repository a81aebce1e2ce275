// Running foreign code (an agent library) so that nothing it does escapes
// into the simulator: exceptions, processor faults, a changed floating-point
// environment.
#pragma once

#include <optional>

#include "agents/team_agent.h"

namespace vfoot {

// Calls call(context). Returns Exception when it threw anything,
// ProcessorFault when it raised SIGSEGV, SIGBUS, SIGFPE or SIGILL (a stack
// overflow included), nothing when it returned normally. Any number of
// threads may call at once; a fault ends only the call of the thread that
// raised it. The signal handlers are ours while some thread is inside a call
// or an AgentCallScope (agents.h); this thread's alternate signal stack only
// for the duration of its call, or of its scope open around it. The
// floating-point control state (rounding mode, exception masks,
// flush-to-zero, denormals-are-zero, x87 precision) is put back as it was
// when this thread's outermost scope opened, before returning either way;
// exception flags the agent raised may stay raised (nothing of ours reads
// them).
std::optional<FaultKind> CallContained(void (*call)(void*), void* context);

}  // namespace vfoot
