#include "sandbox/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/shm.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/namespaces.h"

extern char** environ;

namespace vfoot::sandbox {
namespace {

void SleepBriefly() {
  const timespec pause{0, 200 * 1000};
  nanosleep(&pause, nullptr);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

void Limit(int resource, uint64_t value) {
  if (value == 0) return;
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  setrlimit(resource, &limit);
}

// Writes `text` (length n) to the file `path`; system calls only.
void WriteFile(const char* path, const char* text, std::size_t n) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, text, n) < 0) {
    // Without the mapping the host cannot take its IPC namespace; the rest holds.
  }
  close(fd);
}

// The user and group the simulator runs as, as root of the host's own user
// namespace: so that the host keeps its capabilities there across exec and
// can take an IPC namespace of its own once it is attached to the channel.
// They reach nothing outside that namespace.
struct IdentityMaps {
  std::string User, Group;
};

// In the child between clone and exec: system calls only, nothing that
// allocates or locks (the simulator may have other threads).
[[noreturn]] void BecomeHost(const HostSpec& spec, char* const* argv, int output, int null,
                             const IdentityMaps* maps) {
  if (maps != nullptr) {
    WriteFile("/proc/self/setgroups", "deny", 4);
    WriteFile("/proc/self/uid_map", maps->User.data(), maps->User.size());
    WriteFile("/proc/self/gid_map", maps->Group.data(), maps->Group.size());
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  setsid();  // a group of its own: kill(0, ...) reaches nobody of ours
  // Out of the way of the numbers they are going to take.
  output = fcntl(output, F_DUPFD, 10);
  null = fcntl(null, F_DUPFD, 10);
  if (output < 0 || null < 0) _exit(127);
  dup2(null, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(output, STDERR_FILENO);
  syscall(SYS_close_range, 3u, ~0u, 0u);
  Limit(RLIMIT_AS, spec.MemoryBytes);
  Limit(RLIMIT_CPU, spec.CpuSeconds);
  Limit(RLIMIT_FSIZE, spec.OutputBytes);
  Limit(RLIMIT_CORE, 1);  // 1 byte: no core files
  // Past the log's size limit a write fails instead of ending the host.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv[0], argv, environ);
  _exit(127);
}

}  // namespace

HostProcess::~HostProcess() {
  Kill();
  Unmap();
}

void HostProcess::Unmap() {
  if (channel_ != nullptr) shmdt(channel_);
  channel_ = nullptr;
}

bool HostProcess::Start(const HostSpec& spec, std::string& problem) {
  Kill();
  Unmap();
  layout_ = ChannelLayout(spec.Count);
  // A System V segment rather than a memory file: a file, even in memory,
  // counts against the file size limit, which may be 0 for a program whose
  // writes are meant to fail. Marked for removal at once, it ends with the
  // last process attached to it; until the host has its own IPC namespace
  // it attaches by the number passed on its command line.
  const int segment = shmget(IPC_PRIVATE, layout_.Total, IPC_CREAT | 0600);
  if (segment < 0) {
    problem = std::string("cannot make the agent channel: ") + std::strerror(errno);
    return false;
  }
  void* mapped = shmat(segment, nullptr, 0);
  const int error = errno;
  shmctl(segment, IPC_RMID, nullptr);
  if (mapped == reinterpret_cast<void*>(-1)) {
    problem = std::string("cannot map the agent channel: ") + std::strerror(error);
    return false;
  }
  channel_ = mapped;
  new (channel_) HostControl();

  const int namespaces = GrantedNamespaces();
  std::vector<std::string> words = {spec.Program.string(), "--serve",   "--team",
                                    std::to_string(spec.Team), "--count", std::to_string(spec.Count),
                                    "--channel", std::to_string(segment), "--library", spec.Library.string()};
  // The host takes its IPC namespace once attached to the channel.
  if (namespaces & CLONE_NEWIPC) words.push_back("--own-ipc");
  words.push_back("--spin-us");
  words.push_back(std::to_string(spec.SpinMicroseconds));
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int output = spec.OutputFd >= 0 ? spec.OutputFd : null;
  const int flags = namespaces & ~CLONE_NEWIPC;

  const IdentityMaps maps{"0 " + std::to_string(geteuid()) + " 1", "0 " + std::to_string(getegid()) + " 1"};
  const long pid = syscall(SYS_clone, flags | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
  if (pid == 0) BecomeHost(spec, argv.data(), output, null, (flags & CLONE_NEWUSER) ? &maps : nullptr);
  const int cloneError = errno;
  if (null >= 0) close(null);
  if (pid < 0) {
    problem = std::string("cannot start the agent host: ") + std::strerror(cloneError);
    return false;
  }
  pid_ = static_cast<pid_t>(pid);
  hasCpuClock_ = clock_getcpuclockid(pid_, &cpuClock_) == 0;
  status_ = 0;
  killed_ = false;
  return true;
}

HostStart HostProcess::WaitReady(int64_t nanoseconds) {
  HostControl& control = Control(channel_);
  const int64_t end = Now() + nanoseconds;
  for (;;) {
    const auto state = static_cast<HostState>(control.State.load(std::memory_order_acquire));
    if (state == HostState::Ready) return HostStart::Ready;
    if (state == HostState::LoadFailed) {
      WaitExit(nanoseconds);
      return HostStart::LoadFailed;
    }
    if (!Alive()) return HostStart::Died;
    const int64_t left = end - Now();
    if (left <= 0) {
      Kill();
      return HostStart::TimedOut;
    }
    WaitWord(control.State, static_cast<uint32_t>(state), left < 2000000 ? left : 2000000);
  }
}

void HostProcess::Reap(int options) {
  if (pid_ <= 0) return;
  // Looked at first without reaping: until it is reaped its clock can still
  // be read, whereas wait4's usage would add the children it waited for.
  siginfo_t info{};
  int got;
  do {
    got = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT | options);
  } while (got != 0 && errno == EINTR);
  if (got != 0) {
    if (errno == ECHILD) {  // reaped by someone else: nothing left to learn
      status_ = 0;
      pid_ = -1;
    }
    return;
  }
  if (info.si_pid != pid_) return;  // still runs (WNOHANG)
  const std::optional<double> own = RunningCpu();
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  status_ = status;
  endedCpu_ += own ? *own : Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  pid_ = -1;
}

bool HostProcess::Alive() {
  Reap(WNOHANG);
  return pid_ > 0;
}

void HostProcess::Kill() {
  if (pid_ <= 0) return;
  killed_ = true;
  kill(pid_, SIGKILL);
  Reap(0);
}

bool HostProcess::WaitExit(int64_t nanoseconds) {
  const int64_t end = Now() + nanoseconds;
  while (Alive()) {
    if (Now() >= end) return false;
    SleepBriefly();
  }
  return true;
}

std::optional<double> HostProcess::RunningCpu() const {
  timespec t{};
  if (pid_ <= 0 || !hasCpuClock_ || clock_gettime(cpuClock_, &t) != 0) return std::nullopt;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double HostProcess::CpuSeconds() const { return endedCpu_ + RunningCpu().value_or(0); }

bool HostProcess::EndedAtCpuLimit() const {
  if (pid_ > 0 || killed_) return false;
  // The host ends itself as 128 + N on a signal it catches (SIGXCPU).
  return (WIFSIGNALED(status_) && (WTERMSIG(status_) == SIGKILL || WTERMSIG(status_) == SIGXCPU)) ||
         (WIFEXITED(status_) && WEXITSTATUS(status_) == 128 + SIGXCPU);
}

std::string HostProcess::LoadError() const {
  const HostControl& control = Control(channel_);
  return std::string(control.Error, strnlen(control.Error, sizeof control.Error));
}

uint32_t HostProcess::Entries() const { return Control(channel_).Entries; }

std::string DescribeEnd(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = sigdescr_np(signal);
    return "killed by signal " + std::to_string(signal) + " (" + (name != nullptr ? name : "unknown") + ")";
  }
  const int code = WEXITSTATUS(status);
  // The host ends itself as 128 + N on a signal N it could not ignore.
  if (code > 128 && code <= 128 + SIGRTMAX) {
    const char* name = sigdescr_np(code - 128);
    return "ended by signal " + std::to_string(code - 128) + " (" + (name != nullptr ? name : "unknown") + ")";
  }
  return "exited with status " + std::to_string(code);
}

}  // namespace vfoot::sandbox
