// Fault containment by signal handlers that jump back out of the faulting
// code. The handlers run on an alternate stack of their own, so that an
// agent that overflows its stack is caught as well.
#include "agents/contained_call.h"

#include <csetjmp>
#include <csignal>
#include <cfenv>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "agents/agents.h"

namespace vfoot {
namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t FaultSignalCount = sizeof(FaultSignals) / sizeof(FaultSignals[0]);

// The parts of the floating-point environment that decide results: the MXCSR
// and x87 control bits (rounding, exception masks, flush-to-zero,
// denormals-are-zero, x87 precision) and the depth of the x87 register stack.
// The sticky exception flags decide nothing here and almost every agent call
// raises some (inexact at least), so they are left out: comparing them made
// nearly every call pay for a full restore. Reading these words costs a few
// cycles where fesetenv costs a hundred.
struct FloatControl {
  uint32_t Sse = 0;
  uint16_t X87Control = 0;
  uint16_t X87Stack = 0;
};

#if defined(__x86_64__) || defined(__i386__)
constexpr uint32_t SseControlBits = 0xffc0;      // DAZ, masks, rounding, FTZ; not the flags 0-5
constexpr uint16_t X87StackTopBits = 0x3800;     // TOP; not the flags or condition codes

FloatControl ReadFloatControl() {
  FloatControl c;
  c.Sse = _mm_getcsr() & SseControlBits;
  uint16_t status = 0;
  asm volatile("fnstcw %0" : "=m"(c.X87Control));
  asm volatile("fnstsw %0" : "=m"(status));
  c.X87Stack = status & X87StackTopBits;
  return c;
}
bool FloatControlChanged(const FloatControl& before) {
  const FloatControl now = ReadFloatControl();
  return now.Sse != before.Sse || now.X87Control != before.X87Control || now.X87Stack != before.X87Stack;
}
#else
FloatControl ReadFloatControl() { return {}; }
bool FloatControlChanged(const FloatControl&) { return true; }  // no cheap check: always restore
#endif

// One thread runs the agents: the state of its containment while the
// outermost scope is open.
struct Containment {
  bool Installed = false;
  struct sigaction Previous[FaultSignalCount];
  stack_t PreviousStack;
  bool StackReplaced = false;
  std::fenv_t Environment;  // ours, as the scope opened
  FloatControl Control;     // its deciding parts
};
Containment containment;

// Where a fault jumps to; set only while a contained call runs.
sigjmp_buf* volatile activeJump = nullptr;

alignas(16) unsigned char alternateStack[128 * 1024];

void OnFault(int signalNumber, siginfo_t* info, void*) {
  sigjmp_buf* jump = activeJump;
  if (jump != nullptr) {
    activeJump = nullptr;
    siglongjmp(*jump, signalNumber);
  }
  // Not raised inside an agent (our own code between two calls of a scope):
  // hand it to whoever handled it before, the default action or a sanitizer.
  for (std::size_t k = 0; k < FaultSignalCount; ++k) {
    if (FaultSignals[k] != signalNumber) continue;
    struct sigaction ours;
    sigaction(signalNumber, &containment.Previous[k], &ours);
    // A fault comes back by itself when the instruction runs again. A signal
    // sent by kill or raise (si_code <= 0) is sent again, and should the
    // previous handler return, ours takes over again for the agents.
    if (info == nullptr || info->si_code <= 0) {
      raise(signalNumber);
      sigaction(signalNumber, &ours, nullptr);
    }
  }
}

void Install() {
  std::fegetenv(&containment.Environment);
  containment.Control = ReadFloatControl();

  stack_t ownStack{};
  ownStack.ss_sp = alternateStack;
  ownStack.ss_size = sizeof(alternateStack);
  // Fails only when already running on an alternate stack; that one serves.
  containment.StackReplaced = sigaltstack(&ownStack, &containment.PreviousStack) == 0;

  struct sigaction action {};
  action.sa_sigaction = OnFault;
  // No blocking while the handler runs: the jump out then leaves the signal
  // mask as it was, without saving and restoring it on every call.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < FaultSignalCount; ++k) {
    sigaction(FaultSignals[k], &action, &containment.Previous[k]);
  }
  containment.Installed = true;
}

void Uninstall() {
  for (std::size_t k = 0; k < FaultSignalCount; ++k) {
    sigaction(FaultSignals[k], &containment.Previous[k], nullptr);
  }
  if (containment.StackReplaced) sigaltstack(&containment.PreviousStack, nullptr);
  containment.Installed = false;
}

// Kept apart so that nothing in this frame changes between sigsetjmp and a
// jump back to it.
std::optional<FaultKind> RunUnderJump(void (*call)(void*), void* context) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) return FaultKind::ProcessorFault;
  activeJump = &jump;
  try {
    call(context);
  } catch (...) {
    activeJump = nullptr;
    return FaultKind::Exception;
  }
  activeJump = nullptr;
  return std::nullopt;
}

}  // namespace

AgentCallScope::AgentCallScope() : owner_(!containment.Installed) {
  if (owner_) Install();
}

AgentCallScope::~AgentCallScope() {
  if (owner_) Uninstall();
}

std::optional<FaultKind> CallContained(void (*call)(void*), void* context) {
  const AgentCallScope scope;  // installs the handlers unless a scope is open

  sigjmp_buf* const outer = activeJump;
  const std::optional<FaultKind> completed = RunUnderJump(call, context);
  activeJump = outer;

  if (FloatControlChanged(containment.Control)) std::fesetenv(&containment.Environment);
  return completed;
}

}  // namespace vfoot
