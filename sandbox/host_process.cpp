#include "sandbox/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/sealed_file.h"
#include "stdio/program_process.h"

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

// Everything the child needs, made before it is started: between its start
// and exec it may only make system calls (the simulator may have other
// threads, and the child shares the simulator's memory).
struct ChildPlan {
  char* const* Argv = nullptr;
  pid_t Parent = 0;
  bool Weak = false;
  int Output = -1, Channel = -1, Info = -1;
  int Input = -1, ProgramOutput = -1;  // a program's standard input and output (else none, and the log)
  const char* Folder = nullptr;        // where the weak sandbox runs it (bubblewrap changes there itself)
  std::vector<int> Sealed;  // handed over from FirstSealedFd on
  std::vector<const char*> Join;  // the team's control group files
  uint64_t MemoryBytes = 0, CpuSeconds = 0, FileBytes = 0;
};

// The child runs in the simulator's memory until it execs (vfork: no copy
// of the simulator's pages, and no faults on every page it writes next). No
// handler of ours may run in it: signals are blocked around its start, and it
// puts every handled one back to its default before it unblocks them.
[[noreturn]] void BecomeHost(const ChildPlan& plan) {
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction now {};
    if (sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN) signal(s, SIG_DFL);
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != plan.Parent) _exit(127);  // the simulator already went
  setsid();  // a group of its own: kill(0, ...) reaches nobody of ours
  // In the team's control group before anything starts: all it starts is
  // then in the group too. A host outside it would escape its limits.
  for (const char* file : plan.Join) {
    const int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0 || write(fd, "0", 1) != 1) _exit(126);
    close(fd);
  }
  // Every descriptor the host gets, at its place; all others closed.
  const int count = FirstSealedFd + static_cast<int>(plan.Sealed.size());
  int from[64];
  int to[64];
  int n = 0;
  from[n] = plan.ProgramOutput >= 0 ? plan.ProgramOutput : plan.Output, to[n++] = STDOUT_FILENO;
  from[n] = plan.Output, to[n++] = STDERR_FILENO;
  if (plan.Input >= 0) from[n] = plan.Input, to[n++] = STDIN_FILENO;
  from[n] = plan.Channel, to[n++] = ChannelFd;
  if (plan.Info >= 0) from[n] = plan.Info, to[n++] = InfoFd;
  for (std::size_t k = 0; k < plan.Sealed.size() && n < 64; ++k) {
    from[n] = plan.Sealed[k], to[n++] = FirstSealedFd + static_cast<int>(k);
  }
  for (int k = 0; k < n; ++k) {  // out of the way of the numbers they are going to take
    from[k] = fcntl(from[k], F_DUPFD, count + 64);
    if (from[k] < 0) _exit(127);
  }
  for (int k = 0; k < n; ++k) {
    if (dup2(from[k], to[k]) < 0) _exit(127);
  }
  syscall(SYS_close_range, static_cast<unsigned>(count), ~0u, 0u);
  if (plan.Input < 0) close(STDIN_FILENO);
  if (plan.Info < 0) close(InfoFd);
  for (std::size_t k = 0; k < plan.Sealed.size(); ++k) lseek(FirstSealedFd + static_cast<int>(k), 0, SEEK_SET);
  Limit(RLIMIT_AS, plan.MemoryBytes);
  Limit(RLIMIT_CPU, plan.CpuSeconds);
  Limit(RLIMIT_FSIZE, plan.FileBytes);
  Limit(RLIMIT_CORE, 1);  // 1 byte: no core files
  // Past the log's size limit a write fails instead of ending the host.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (plan.Weak && plan.Folder != nullptr && chdir(plan.Folder) != 0) _exit(127);
  char* const empty[] = {nullptr};  // no environment at all
  execve(plan.Argv[0], plan.Argv, empty);
  _exit(127);
}

}  // namespace

HostProcess::~HostProcess() {
  Kill();
  Unmap();
}

void HostProcess::Unmap() {
  if (channel_ != nullptr) munmap(channel_, layout_.Total);
  channel_ = nullptr;
  if (info_ >= 0) close(info_);
  info_ = -1;
}

bool HostProcess::Start(const HostSpec& spec, std::string& problem) {
  Kill();
  Unmap();
  layout_ = ChannelLayout(spec.Count);
  // A memory file handed to the host as a descriptor: nothing else can
  // reach it, and it ends with the last process that holds it.
  std::string why;
  const int channelFd = MakeMemoryFile("vfoot-channel", layout_.Total, false, why);
  if (channelFd < 0) {
    problem = "cannot make the agent channel: " + why;
    return false;
  }
  void* mapped = mmap(nullptr, layout_.Total, PROT_READ | PROT_WRITE, MAP_SHARED, channelFd, 0);
  if (mapped == MAP_FAILED) {
    problem = std::string("cannot map the agent channel: ") + std::strerror(errno);
    close(channelFd);
    return false;
  }
  channel_ = mapped;
  new (channel_) HostControl();

  ChildPlan plan;
  plan.Parent = getpid();
  plan.Weak = spec.Weak;
  plan.Channel = channelFd;
  plan.MemoryBytes = spec.MemoryBytes;
  plan.CpuSeconds = spec.CpuSeconds;
  plan.FileBytes = spec.OutputBytes;
  if (spec.Group != nullptr) {
    for (const std::string& file : spec.Group->JoinFiles()) plan.Join.push_back(file.c_str());
  }
  plan.Input = spec.InputFd;
  plan.Folder = spec.Root.WorkingFolder.c_str();
  plan.ProgramOutput = spec.ProgramOutputFd;
  for (const RootEntry& entry : spec.Root.Entries) {
    if (entry.What != RootEntry::Kind::Sealed) continue;
    plan.Sealed.push_back(entry.Fd);
    // The namespace tool copies each sealed file into the root: the limit
    // must let it, and the host lowers it to its log's before loading.
    struct stat about {};
    if (!spec.Weak && plan.FileBytes != 0 && fstat(entry.Fd, &about) == 0) {
      plan.FileBytes = std::max(plan.FileBytes, static_cast<uint64_t>(about.st_size));
    }
  }
  int info[2] = {-1, -1};
  if (!spec.Weak && pipe2(info, O_CLOEXEC) != 0) {
    problem = std::string("cannot make a pipe for the agent host: ") + std::strerror(errno);
    close(channelFd);
    return false;
  }
  plan.Info = info[1];
  std::vector<std::string> words =
      spec.Weak ? WhereInWeakSandbox(spec.Root) : BubblewrapCommand(spec.Bubblewrap, spec.Root, InfoFd);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  plan.Argv = argv.data();
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  plan.Output = spec.OutputFd >= 0 ? spec.OutputFd : null;

  sigset_t all, mask;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &mask);
  const pid_t pid = vfork();
  if (pid == 0) BecomeHost(plan);
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  if (null >= 0) close(null);
  close(channelFd);
  if (info[1] >= 0) close(info[1]);
  info_ = info[0];
  if (info_ >= 0) fcntl(info_, F_SETFL, O_NONBLOCK);
  if (pid < 0) {
    problem = std::string("cannot start the agent host: ") + std::strerror(forkError);
    return false;
  }
  pid_ = pid;
  weak_ = spec.Weak;
  group_ = spec.Group;
  hostPid_ = spec.Weak ? pid : -1;
  hasCpuClock_ = spec.Weak && clock_getcpuclockid(pid_, &cpuClock_) == 0;
  infoText_.clear();
  hostSeen_ = false;
  status_ = 0;
  return true;
}

void HostProcess::ReadHostPid() const {
  if (hostSeen_ || info_ < 0) return;
  char buffer[512];
  for (ssize_t n; (n = read(info_, buffer, sizeof buffer)) > 0;) infoText_.append(buffer, static_cast<std::size_t>(n));
  // {"child-pid": N, ...}: the host's number in our process namespace.
  const auto key = infoText_.find("\"child-pid\"");
  if (key == std::string::npos) return;
  const auto colon = infoText_.find(':', key);
  if (colon == std::string::npos) return;
  char* end = nullptr;
  const long pid = std::strtol(infoText_.c_str() + colon + 1, &end, 10);
  if (pid <= 0 || end == infoText_.c_str() + colon + 1) return;
  hostSeen_ = true;
  if (pid_ <= 0) return;  // it ended already: its number may be another's now
  hostPid_ = static_cast<pid_t>(pid);
  hasCpuClock_ = clock_getcpuclockid(hostPid_, &cpuClock_) == 0;
}

HostStart HostProcess::WaitReady(int64_t nanoseconds) {
  HostControl& control = Control(channel_);
  const int64_t end = Now() + nanoseconds;
  for (;;) {
    const auto state = static_cast<HostState>(control.State.load(std::memory_order_acquire));
    if (state == HostState::Ready) {
      ReadHostPid();
      return HostStart::Ready;
    }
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
  // The weak sandbox's host is our child, and its clock can still be read;
  // the namespace tool's usage holds the host it waited for.
  const std::optional<double> own = weak_ ? RunningCpu() : std::nullopt;
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  status_ = status;
  endedCpu_ += own ? *own : Seconds(usage.ru_utime) + Seconds(usage.ru_stime) + killedCpu_.value_or(0);
  killedCpu_.reset();
  pid_ = -1;
  hostPid_ = -1;
  hasCpuClock_ = false;
}

bool HostProcess::Alive() {
  Reap(WNOHANG);
  return pid_ > 0;
}

void HostProcess::Kill() {
  if (pid_ <= 0) return;
  // The namespace tool's end ends the host, the first process of its own
  // process namespace, and so everything in it; the weak sandbox's host
  // leads a process group that ends with it. The host then ends before the
  // tool could wait for it, so its time is read now.
  killedCpu_ = weak_ ? std::nullopt : RunningCpu();
  if (weak_) kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  // And whatever else is in the team's group.
  if (group_ != nullptr) group_->KillAll();
  Reap(0);
}

bool HostProcess::WaitExit(int64_t nanoseconds) {
  const int64_t end = Now() + nanoseconds;
  // Woken as it ends, where the kernel gives a descriptor for the process;
  // else by looking again every little while.
  const int ended = pid_ > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)) : -1;
  bool gone = true;
  while (Alive()) {
    const int64_t left = end - Now();
    if (left <= 0) {
      gone = false;
      break;
    }
    if (ended >= 0) {
      pollfd watch{ended, POLLIN, 0};
      poll(&watch, 1, static_cast<int>(std::min<int64_t>(left / 1000000 + 1, 1000)));
    } else {
      SleepBriefly();
    }
  }
  if (ended >= 0) close(ended);
  return gone;
}

bool HostProcess::HostStarted() const {
  ReadHostPid();
  return weak_ || hostSeen_;
}

std::optional<double> HostProcess::RunningCpu() const {
  ReadHostPid();
  timespec t{};
  if (pid_ <= 0 || !hasCpuClock_ || clock_gettime(cpuClock_, &t) != 0) return std::nullopt;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double HostProcess::CpuSeconds() const { return endedCpu_ + RunningCpu().value_or(0); }

std::string HostProcess::LoadError() const {
  const HostControl& control = Control(channel_);
  return std::string(control.Error, strnlen(control.Error, sizeof control.Error));
}

uint32_t HostProcess::Entries() const { return Control(channel_).Entries; }

std::string DescribeEnd(int status) {
  // The host ends itself as 128 + N on a signal N it could not ignore.
  const int code = WEXITSTATUS(status);
  if (!WIFSIGNALED(status) && code > 128 && code <= 128 + SIGRTMAX) {
    const char* name = sigdescr_np(code - 128);
    return "ended by signal " + std::to_string(code - 128) + " (" + (name != nullptr ? name : "unknown") + ")";
  }
  return stdio::DescribeExit(status);
}

}  // namespace vfoot::sandbox
