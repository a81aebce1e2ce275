/*
 * Starts a team's program as a child process on two pipes and keeps a handle that watches it, ends
 * it and adds up its processor time. The plain launcher hands a command to StartChild, which
 * forks, sets up the child's descriptors, limits and signals, executes the program and wraps the
 * pid and our pipe ends in a ChildProcess. There Alive, WaitExit and Kill all go through Reap,
 * which collects the end once and fills in the status and final time. Status is therefore
 * meaningful only after one of them has seen the process end.
 */
#include "stdio/program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

extern char** environ;

namespace vfoot::stdio {
namespace {

int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Sets soft and hard limit alike, so an unprivileged child cannot raise it again. Zero leaves the
// inherited limit as it is.
void Limit(int resource, uint64_t value) {
  if (value == 0) return;
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  setrlimit(resource, &limit);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

class ChildProcess final : public ProgramProcess {
 public:
  ChildProcess(pid_t pid, int input, int output) : pid_(pid), input_(input), output_(output) {
    hasCpuClock_ = clock_getcpuclockid(pid_, &cpuClock_) == 0;
  }
  ~ChildProcess() override {
    Kill();
    CloseInput();
    if (output_ >= 0) close(output_);
  }
  int Input() const override { return input_; }
  int Output() const override { return output_; }
  void CloseInput() override {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  bool Alive() override {
    Reap(WNOHANG);
    return pid_ > 0;
  }
  // Waits without a time limit for the killed process to be collected, so no zombie is left. The
  // second kill reaches a child that has not yet made its own group, when the first finds none.
  void Kill() override {
    if (pid_ <= 0) return;
    killed_ = true;
    kill(-pid_, SIGKILL);  // its whole group: what it started goes with it
    kill(pid_, SIGKILL);
    Reap(0);
  }
  // Polls every 0.2 ms, as Alive also does the reaping; with 0 nanoseconds it looks just once.
  bool WaitExit(int64_t nanoseconds) override {
    const int64_t end = Now() + nanoseconds;
    while (Alive()) {
      if (Now() >= end) return false;
      const timespec pause{0, 200 * 1000};
      nanosleep(&pause, nullptr);
    }
    return true;
  }
  int Status() const override { return status_; }
  double CpuSeconds() const override { return endedCpu_ + RunningCpu().value_or(0); }
  // With equal soft and hard limits the kernel may end it with SIGKILL, the signal Kill sends too;
  // killed_ tells the two apart.
  bool EndedAtCpuLimit() const override {
    return pid_ <= 0 && !killed_ && WIFSIGNALED(status_) &&
           (WTERMSIG(status_) == SIGKILL || WTERMSIG(status_) == SIGXCPU);
  }

 private:
  // Covers the process's own threads only; children it waited for are added by Reap. Empty after
  // reaping, so that CpuSeconds does not count the same time twice.
  std::optional<double> RunningCpu() const {
    timespec t{};
    if (pid_ <= 0 || !hasCpuClock_ || clock_gettime(cpuClock_, &t) != 0) return std::nullopt;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  void Reap(int options) {
    if (pid_ <= 0) return;
    int status = 0;
    rusage usage{};
    pid_t got;
    do {
      got = wait4(pid_, &status, options, &usage);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return;  // still runs
    if (got == pid_) {
      status_ = status;
      // Its own time and the time of the children it waited for.
      endedCpu_ += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    // Whatever it started and left behind ends with it.
    if (got == pid_) kill(-pid_, SIGKILL);
    // Once reaped, the number may be given to another process; -1 keeps later calls from
    // signalling or waiting for it.
    pid_ = -1;
  }

  pid_t pid_;
  int input_;
  int output_;
  clockid_t cpuClock_ = 0;
  bool hasCpuClock_ = false;
  int status_ = 0;
  bool killed_ = false;
  double endedCpu_ = 0;
};

// Starts `argv` (argv[0] the file run) as a child whose standard input and
// output are pipes and whose standard error is `limits.OutputFd`, in
// `folder`, with this process's environment. The process object watches it
// and reaps it.
std::unique_ptr<ProgramProcess> StartChild(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                                           const ProgramLimits& limits, std::string& problem) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(in[0]);
    close(in[1]);
    return nullptr;
  }
  // Everything the child needs, made before the fork: after it only system calls.
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  const std::string where = folder.string();
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int error = limits.OutputFd >= 0 ? limits.OutputFd : null;
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a group of its own, ended with it
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl took effect, and then no signal would come.
    if (getppid() != parent) _exit(127);
    // Out of the way of the numbers they are going to take.
    const int input = fcntl(in[0], F_DUPFD, 10), output = fcntl(out[1], F_DUPFD, 10), log = fcntl(error, F_DUPFD, 10);
    if (input < 0 || output < 0 || log < 0) _exit(127);
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    syscall(SYS_close_range, 3u, ~0u, 0u);
    Limit(RLIMIT_AS, limits.MemoryBytes);
    Limit(RLIMIT_CPU, limits.CpuSeconds);
    Limit(RLIMIT_FSIZE, limits.OutputBytes);
    // Not 0, which Limit would skip.
    Limit(RLIMIT_CORE, 1);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    // Ignored signals and the signal mask survive execve, so the program would otherwise inherit
    // ours.
    for (int s = 1; s < NSIG; ++s) sigaction(s, &standard, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);  // past the log's limit a write fails instead
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!where.empty() && chdir(where.c_str()) != 0) _exit(127);
    execve(args[0], args.data(), environ);
    // The parent is not told of a failed execve: StartChild still returns a process, which ends
    // with status 127.
    _exit(127);
  }
  // Saved at once, since the closes below may overwrite errno.
  const int forkError = errno;
  close(in[0]);
  // While we held this write end, reading the program's output would never reach end of file.
  close(out[1]);
  if (null >= 0) close(null);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    problem = std::string("cannot start the program: ") + std::strerror(forkError);
    return nullptr;
  }
  // Set on our ends alone; the program's ends stay blocking, as ordinary programs expect.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  return std::make_unique<ChildProcess>(pid, in[1], out[0]);
}

class Plain final : public ProgramLauncher {
 public:
  std::unique_ptr<ProgramProcess> Start(const ProgramCommand& command, const ProgramLimits& limits,
                                        std::string& problem) override {
    return StartChild(command.Argv, command.Folder, limits, problem);
  }
  const char* Mode() const override { return "in-process"; }
};

}  // namespace

// For example, wait status 768 gives "exited with status 3", and 9 gives "killed by signal 9
// (Killed)".
std::string DescribeExit(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = sigdescr_np(signal);
    return "killed by signal " + std::to_string(signal) + " (" + (name != nullptr ? name : "unknown") + ")";
  }
  return "exited with status " + std::to_string(WEXITSTATUS(status));
}

// `words` must not be empty. For {"/usr/bin/python3", "/t/bot.py"} the search starts at 1, so
// Files holds /t/bot.py and Folder is /t. For {"/t/bot", "fast"}, with no file called fast, Files
// stays empty and Folder comes from the first word, again /t. Where several arguments name files,
// the last decides the folder.
ProgramCommand CommandFor(const std::vector<std::string>& words) {
  ProgramCommand command;
  command.Argv = words;
  for (std::size_t k = words.size() > 1 ? 1 : 0; k < words.size(); ++k) {
    std::error_code error;
    if (std::filesystem::is_regular_file(words[k], error)) command.Files.emplace_back(words[k]);
  }
  command.Folder = (command.Files.empty() ? std::filesystem::path(words.front()) : command.Files.back()).parent_path();
  return command;
}

std::unique_ptr<ProgramLauncher> PlainLauncher() { return std::make_unique<Plain>(); }


}  // namespace vfoot::stdio
