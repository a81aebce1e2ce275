// Fault containment by signal handlers that jump back out of the faulting
// code. The handlers run on an alternate stack of the faulting thread's own,
// so that an agent that overflows its stack is caught as well.
//
// Any number of threads may call agents at once. The handlers are the
// process's: installed while at least one thread has containment open, so
// that no thread takes them away while another is inside an agent, and the
// ones that were there before come back when the last thread closes. All the
// rest is the thread's own: where its fault jumps to, its alternate stack,
// the floating-point environment it returns to. A fault is delivered to the
// thread that raised it, so it only ever unwinds that thread's agent call.
#include "agents/contained_call.h"

#include <pthread.h>

#include <csetjmp>
#include <csignal>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "agents/agents.h"

namespace vfoot {
namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t FaultSignalCount = sizeof(FaultSignals) / sizeof(FaultSignals[0]);

constexpr std::size_t AlternateStackBytes = 128 * 1024;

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

// The process's handlers, counted by the threads that have containment open.
struct Handlers {
  std::mutex Lock;
  int OpenThreads = 0;                          // under Lock
  struct sigaction Previous[FaultSignalCount];  // written under Lock, while ours are not installed
};
Handlers handlers;

// One thread's containment while its outermost scope is open.
struct ThreadContainment {
  bool Open = false;
  std::fenv_t Environment;  // the thread's, as the scope opened
  FloatControl Control;     // its deciding parts
  stack_t PreviousStack{};
  bool StackReplaced = false;
  unsigned char* Stack = nullptr;  // the thread's alternate stack (AlternateStack)
};
thread_local ThreadContainment thisThread;  // trivial: read without a guard

// A thread's alternate stack, made at its first scope and kept for its
// life, so that no later scope allocates.
struct AlternateStack {
  std::unique_ptr<unsigned char[]> Bytes{new unsigned char[AlternateStackBytes]};

  ~AlternateStack() {
    // Only a thread that ends inside a scope still has it installed.
    stack_t now{};
    if (sigaltstack(nullptr, &now) == 0 && now.ss_sp == Bytes.get()) {
      stack_t off{};
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
    }
  }
};

unsigned char* ThreadStack() {
  thread_local AlternateStack stack;
  return stack.Bytes.get();
}

// Where a fault of this thread jumps to; set only while a contained call
// runs. The handler reads it; the initial-exec model keeps that read from
// the lookup of dynamically loaded thread storage, which may allocate.
[[gnu::tls_model("initial-exec")]] thread_local sigjmp_buf* volatile activeJump = nullptr;

// A signal not raised inside an agent call (our own code, or one sent to
// the process) goes where it went before ours were installed. The previous
// handler is called here rather than put back, since putting it back would
// take containment from the threads that are inside agents right now.
void PassOn(std::size_t k, int signalNumber, siginfo_t* info, void* context) {
  const struct sigaction& before = handlers.Previous[k];
  const bool sent = info == nullptr || info->si_code <= 0;  // by kill, raise or sigqueue
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    sigset_t blocked = before.sa_mask;
    if ((before.sa_flags & SA_NODEFER) == 0) sigaddset(&blocked, signalNumber);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, &blocked, &mask);
    if (before.sa_flags & SA_SIGINFO) {
      before.sa_sigaction(signalNumber, info, context);
    } else {
      before.sa_handler(signalNumber);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    return;
  }
  if (before.sa_handler == SIG_IGN && sent) return;
  // The default action, which for these signals ends the process (as it
  // does for a fault that is ignored): a fault comes back by itself when the
  // instruction runs again, a sent signal is sent again.
  signal(signalNumber, SIG_DFL);
  if (sent) raise(signalNumber);
}

void OnFault(int signalNumber, siginfo_t* info, void* context) {
  sigjmp_buf* jump = activeJump;
  if (jump != nullptr) {
    activeJump = nullptr;
    siglongjmp(*jump, signalNumber);
  }
  for (std::size_t k = 0; k < FaultSignalCount; ++k) {
    if (FaultSignals[k] == signalNumber) PassOn(k, signalNumber, info, context);
  }
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  // No blocking while the handler runs: the jump out then leaves the signal
  // mask as it was, without saving and restoring it on every call.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < FaultSignalCount; ++k) {
    sigaction(FaultSignals[k], &action, &handlers.Previous[k]);
  }
}

void RemoveHandlers() {
  for (std::size_t k = 0; k < FaultSignalCount; ++k) {
    sigaction(FaultSignals[k], &handlers.Previous[k], nullptr);
  }
}

void Open(ThreadContainment& self) {
  std::fegetenv(&self.Environment);
  self.Control = ReadFloatControl();

  if (self.Stack == nullptr) self.Stack = ThreadStack();
  stack_t ownStack{};
  ownStack.ss_sp = self.Stack;
  ownStack.ss_size = AlternateStackBytes;
  // Fails only when already running on an alternate stack; that one serves.
  self.StackReplaced = sigaltstack(&ownStack, &self.PreviousStack) == 0;

  {
    const std::lock_guard<std::mutex> hold(handlers.Lock);
    if (handlers.OpenThreads++ == 0) InstallHandlers();
  }
  self.Open = true;
}

void Close(ThreadContainment& self) {
  {
    const std::lock_guard<std::mutex> hold(handlers.Lock);
    if (--handlers.OpenThreads == 0) RemoveHandlers();
  }
  if (self.StackReplaced) sigaltstack(&self.PreviousStack, nullptr);
  self.Open = false;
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

AgentCallScope::AgentCallScope() : owner_(!thisThread.Open) {
  if (owner_) Open(thisThread);
}

AgentCallScope::~AgentCallScope() {
  if (owner_) Close(thisThread);
}

std::optional<FaultKind> CallContained(void (*call)(void*), void* context) {
  const AgentCallScope scope;  // opens containment unless this thread has it open

  sigjmp_buf* const outer = activeJump;
  const std::optional<FaultKind> completed = RunUnderJump(call, context);
  activeJump = outer;

  const ThreadContainment& self = thisThread;
  if (FloatControlChanged(self.Control)) std::fesetenv(&self.Environment);
  return completed;
}

}  // namespace vfoot
