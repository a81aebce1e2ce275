/*
 * Builds two seccomp filters for the calling process. The loading filter lets every call through
 * except a list that is answered with an error, while the later allow-list kills the process on
 * any call it does not name. Both are put together in a Filter, and the kernel enforces nothing
 * until its Load. Kernel filters stack, and the strictest answer wins, so the second narrows the
 * first. LockDownLoading has to come first: the allow-list does not include the calls that install
 * a filter.
 */
#include "sandbox/lockdown.h"

#include <seccomp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

// What a library may not do while it loads.
constexpr int RefusedWhileLoading[] = {
    SCMP_SYS(clone),          SCMP_SYS(fork),          SCMP_SYS(vfork),
    SCMP_SYS(execve),         SCMP_SYS(execveat),      SCMP_SYS(io_uring_setup),
    SCMP_SYS(io_uring_enter), SCMP_SYS(io_uring_register), SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(kcmp),
    SCMP_SYS(pidfd_open),     SCMP_SYS(pidfd_getfd),   SCMP_SYS(mount),
    SCMP_SYS(umount2),        SCMP_SYS(pivot_root),    SCMP_SYS(chroot),
    SCMP_SYS(unshare),        SCMP_SYS(setns),         SCMP_SYS(open_tree),
    SCMP_SYS(move_mount),     SCMP_SYS(fsopen),        SCMP_SYS(fsmount),
    SCMP_SYS(fspick),         SCMP_SYS(mount_setattr), SCMP_SYS(shmget),
    SCMP_SYS(shmat),          SCMP_SYS(shmctl),        SCMP_SYS(msgget),
    SCMP_SYS(semget),         SCMP_SYS(memfd_create),  SCMP_SYS(memfd_secret),
    SCMP_SYS(setitimer),      SCMP_SYS(alarm),         SCMP_SYS(timer_create),
    SCMP_SYS(timerfd_create), SCMP_SYS(socket),        SCMP_SYS(socketpair),
    SCMP_SYS(bpf),            SCMP_SYS(perf_event_open), SCMP_SYS(userfaultfd),
    SCMP_SYS(keyctl),         SCMP_SYS(add_key),       SCMP_SYS(request_key),
};

// Owns one libseccomp context from construction to destruction. Releasing the context frees the
// rules held in user space only; a filter already loaded stays in the kernel until the process
// ends.
class Filter {
 public:
  // `otherwise` answers each call that has no rule. The default ends the whole process, not just
  // the calling thread.
  explicit Filter(uint32_t otherwise = SCMP_ACT_KILL_PROCESS) : ctx_(seccomp_init(otherwise)) {}
  ~Filter() {
    if (ctx_ != nullptr) seccomp_release(ctx_);
  }
  bool Valid() const { return ctx_ != nullptr; }
  // Allows `call` (with up to one argument condition); a negative errno on failure.
  int Allow(int call) { return seccomp_rule_add(ctx_, SCMP_ACT_ALLOW, call, 0); }
  // The refused call is not carried out: its caller gets `error` as errno and runs on, where the
  // default action of the allow-list would end the process.
  int Refuse(int call, int error) { return seccomp_rule_add(ctx_, SCMP_ACT_ERRNO(error), call, 0); }
  // Allowed when the call's first argument compares so with `value`.
  int AllowIf(int call, scmp_compare compare, scmp_datum_t value) {
    // The fields are argument index, comparison, value, and a second value that only masked
    // comparisons use. Several rules for one call are alternatives, so write to 1 and write to 2
    // can both be allowed.
    const scmp_arg_cmp first{0, compare, value, 0};
    return seccomp_rule_add(ctx_, SCMP_ACT_ALLOW, call, 1, first);
  }
  int Attribute(scmp_filter_attr attribute, uint32_t value) { return seccomp_attr_set(ctx_, attribute, value); }
  int Load() { return seccomp_load(ctx_); }

 private:
  scmp_filter_ctx ctx_;
};

// libseccomp returns a negative errno, so -EINVAL from Load reads "cannot lock the agent down
// (load): Invalid argument". On success `problem` is left as it was.
bool Failed(int result, const char* what, std::string& problem) {
  if (result >= 0) return false;
  problem = std::string("cannot lock the agent down (") + what + "): " + std::strerror(-result);
  return true;
}

}  // namespace

bool LockDownLoading(std::string& problem) {
  // Starts from allowing, because the loader needs many calls, such as opening and mapping files,
  // that the later allow-list leaves out.
  Filter filter(SCMP_ACT_ALLOW);
  if (!filter.Valid()) {
    problem = "cannot lock the agent down: seccomp is not available";
    return false;
  }
  for (int call : RefusedWhileLoading) {
    if (Failed(filter.Refuse(call, EPERM), "refuse", problem)) return false;
  }
  // Without clone3 the C library falls back to clone, refused above.
  if (Failed(filter.Refuse(SCMP_SYS(clone3), ENOSYS), "refuse", problem)) return false;
  return !Failed(filter.Load(), "load", problem);
}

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
  // The number is fixed into the rules here, so this has to run in the very process being locked
  // down, after any fork that made it. A kill aimed at 0 or -1 does not match.
  const auto self = static_cast<scmp_datum_t>(getpid());
  // All eight rules are added before any result is looked at; the loop below reports the first
  // failure. The fstat rule covers descriptors 0, 1 and 2.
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
