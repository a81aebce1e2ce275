#include "tournament/child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vfoot::tournament {
namespace {

// Owns both ends. A closed or never opened end is -1, so closing twice is harmless and a failed
// pipe2 shows as a negative Read.
struct Pipe {
  int Read = -1, Write = -1;
  Pipe() {
    int fds[2];
    // Close-on-exec drops these descriptors in the new program; the copies dup2 makes on 1 and 2
    // do not inherit the flag.
    if (::pipe2(fds, O_CLOEXEC) == 0) Read = fds[0], Write = fds[1];
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (Read >= 0) ::close(Read);
    Read = -1;
  }
  void CloseWrite() {
    if (Write >= 0) ::close(Write);
    Write = -1;
  }
};

// The child runs in our memory until it execs (vfork): a copy of a large
// process with many threads would cost every thread of ours a fault and a
// flush of its address translations on each page it writes next. So it only
// makes system calls, on what was prepared before. No signal may run one of
// our handlers in it: they are all blocked around the start, and the child
// puts every handled one back to its default before unblocking.
[[noreturn]] void BecomeChild(char* const* args, pid_t parent, const Pipe& out, const Pipe& err,
                              const Pipe& failure, const cpu_set_t* cpus, const sigset_t& mask) {
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction now {};
    if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN) {
      ::signal(s, SIG_DFL);
    }
  }
  ::signal(SIGPIPE, SIG_DFL);  // ignored ones stay ignored across exec
  ::signal(SIGXFSZ, SIG_DFL);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::setpgid(0, 0);
  if (cpus != nullptr) ::sched_setaffinity(0, sizeof *cpus, cpus);  // a refusal only costs speed
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the parent already went
  const int null = ::open("/dev/null", O_RDONLY);
  if (null >= 0) ::dup2(null, 0);
  ::dup2(out.Write, 1);
  ::dup2(err.Write, 2);
  ::execv(args[0], args);
  const int code = errno;
  [[maybe_unused]] auto ignored = ::write(failure.Write, &code, sizeof code);
  ::_exit(127);
}

// Starts the child as above; -1 when no process could be made.
pid_t StartChild(char* const* args, pid_t parent, const Pipe& out, const Pipe& err, const Pipe& failure,
                 const cpu_set_t* cpus) {
  sigset_t all, mask;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &mask);
  const pid_t pid = ::vfork();
  if (pid == 0) BecomeChild(args, parent, out, err, failure, cpus, mask);
  const int error = errno;
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  errno = error;
  return pid;
}

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv, const std::function<void(pid_t)>& started,
                      int32_t cpu, double seconds) {
  ChildOutcome outcome;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Pipe out, err, failure;
  if (out.Read < 0 || err.Read < 0 || failure.Read < 0) {
    outcome.StartError = std::string("cannot make a pipe: ") + std::strerror(errno);
    return outcome;
  }
  const bool pin = cpu >= 0 && cpu < CPU_SETSIZE;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (pin) CPU_SET(cpu, &cpus);
  const pid_t pid = StartChild(args.data(), ::getpid(), out, err, failure, pin ? &cpus : nullptr);
  if (pid < 0) {
    outcome.StartError = std::string("cannot start a process: ") + std::strerror(errno);
    return outcome;
  }
  if (started) started(pid);
  out.CloseWrite();
  err.CloseWrite();
  failure.CloseWrite();

  pollfd fds[2] = {{out.Read, POLLIN, 0}, {err.Read, POLLIN, 0}};
  std::string* sinks[2] = {&outcome.Out, &outcome.Err};
  int open = 2;
  char buffer[8192];
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (open > 0) {
    int wait = -1;
    if (seconds > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 && !outcome.OverTime) {
        // Its output ends as it does: the loop then reads to the end.
        outcome.OverTime = true;
        ::kill(-pid, SIGKILL);
      }
      wait = outcome.OverTime ? -1 : static_cast<int>(std::min<int64_t>(left.count() + 1, 1 << 30));
    }
    const int ready = ::poll(fds, 2, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[k].fd = -1;
        --open;
      }
    }
  }
  int code = 0;
  if (::read(failure.Read, &code, sizeof code) == static_cast<ssize_t>(sizeof code)) {
    outcome.StartError = "cannot run " + argv[0] + ": " + std::strerror(code);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    outcome.Exited = true;
    outcome.Status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.Signal = WTERMSIG(status);
  }
  return outcome;
}

std::string DescribeEnd(const ChildOutcome& outcome) {
  if (!outcome.StartError.empty()) return outcome.StartError;
  if (outcome.OverTime) return "was killed at its time limit";
  if (outcome.Exited) return "exited with status " + std::to_string(outcome.Status);
  return "was killed by signal " + std::to_string(outcome.Signal) + " (" + ::strsignal(outcome.Signal) + ")";
}

std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return "";
  const size_t start = text.rfind('\n', end);
  // For "a\nb\n" end is 2 and start is 1, which gives "b"; without an earlier newline the text is
  // taken from its beginning.
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace vfoot::tournament
