// Running foreign code (an agent library) so that nothing it does escapes
// into the simulator: exceptions, processor faults, a changed floating-point
// environment.
#pragma once

namespace vfoot {

enum class ContainedResult { Returned, Threw, Faulted };

// Calls call(context). Returns Threw when it threw anything, Faulted when it
// raised SIGSEGV, SIGBUS, SIGFPE or SIGILL (a stack overflow included),
// Returned when it returned normally. The signal handlers and the alternate signal stack are
// ours only for the duration of the call, or of the AgentCallScope open
// around it (agents.h). The floating-point control state (rounding mode,
// exception masks, flush-to-zero, denormals-are-zero, x87 precision) is put
// back as it was when the outermost scope opened, before returning either way;
// exception flags the agent raised may stay raised (nothing of ours reads them).
ContainedResult CallContained(void (*call)(void*), void* context);

}  // namespace vfoot
