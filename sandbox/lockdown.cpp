#include "sandbox/lockdown.h"

#include <seccomp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vfoot::sandbox {
namespace {

// Calls that touch nothing but the process's own memory, time and signals.
constexpr int Harmless[] = {
    SCMP_SYS(brk),           SCMP_SYS(mmap),          SCMP_SYS(munmap),
    SCMP_SYS(mremap),        SCMP_SYS(mprotect),      SCMP_SYS(madvise),
    SCMP_SYS(futex),         SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres),
    SCMP_SYS(gettimeofday),  SCMP_SYS(time),          SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep), SCMP_SYS(sched_yield), SCMP_SYS(getpid),
    SCMP_SYS(gettid),        SCMP_SYS(getrandom),     SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack),
    SCMP_SYS(restart_syscall), SCMP_SYS(close),       SCMP_SYS(exit),
    SCMP_SYS(exit_group),
};

class Filter {
 public:
  Filter() : ctx_(seccomp_init(SCMP_ACT_KILL_PROCESS)) {}
  ~Filter() {
    if (ctx_ != nullptr) seccomp_release(ctx_);
  }
  bool Valid() const { return ctx_ != nullptr; }
  // Allows `call` (with up to one argument condition); a negative errno on failure.
  int Allow(int call) { return seccomp_rule_add(ctx_, SCMP_ACT_ALLOW, call, 0); }
  // Allowed when the call's first argument compares so with `value`.
  int AllowIf(int call, scmp_compare compare, scmp_datum_t value) {
    const scmp_arg_cmp first{0, compare, value, 0};
    return seccomp_rule_add(ctx_, SCMP_ACT_ALLOW, call, 1, first);
  }
  int Attribute(scmp_filter_attr attribute, uint32_t value) { return seccomp_attr_set(ctx_, attribute, value); }
  int Load() { return seccomp_load(ctx_); }

 private:
  scmp_filter_ctx ctx_;
};

bool Failed(int result, const char* what, std::string& problem) {
  if (result >= 0) return false;
  problem = std::string("cannot lock the agent down (") + what + "): " + std::strerror(-result);
  return true;
}

}  // namespace

bool LockDown(std::string& problem) {
  Filter filter;
  if (!filter.Valid()) {
    problem = "cannot lock the agent down: seccomp is not available";
    return false;
  }
  // Every thread, also those a library constructor started.
  if (Failed(filter.Attribute(SCMP_FLTATR_CTL_TSYNC, 1), "all threads", problem)) return false;
  for (int call : Harmless) {
    if (Failed(filter.Allow(call), "allow", problem)) return false;
  }
  const auto self = static_cast<scmp_datum_t>(getpid());
  const int checked[] = {
      filter.AllowIf(SCMP_SYS(read), SCMP_CMP_EQ, STDIN_FILENO),
      filter.AllowIf(SCMP_SYS(write), SCMP_CMP_EQ, STDOUT_FILENO),
      filter.AllowIf(SCMP_SYS(write), SCMP_CMP_EQ, STDERR_FILENO),
      filter.AllowIf(SCMP_SYS(writev), SCMP_CMP_EQ, STDOUT_FILENO),
      filter.AllowIf(SCMP_SYS(writev), SCMP_CMP_EQ, STDERR_FILENO),
      filter.AllowIf(SCMP_SYS(fstat), SCMP_CMP_LE, STDERR_FILENO),
      // raise() and abort() signal the process itself, by its own number.
      filter.AllowIf(SCMP_SYS(kill), SCMP_CMP_EQ, self),
      filter.AllowIf(SCMP_SYS(tgkill), SCMP_CMP_EQ, self),
  };
  for (int result : checked) {
    if (Failed(result, "allow", problem)) return false;
  }
  return !Failed(filter.Load(), "load", problem);
}

}  // namespace vfoot::sandbox
