// A stop signal's copy (the same signal from the same sender at once, as
// `timeout` sends one to the program and one to its group) is the same
// request; a second request ends the program by the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>

#include "options/stop_signals.h"

namespace vfoot {
namespace {

volatile std::sig_atomic_t requests = 0;
int handled = -1;  // a byte for each request handed over
void CountRequest(int) {
  requests = requests + 1;
  [[maybe_unused]] const auto said = ::write(handled, "r", 1);
}

void Nap(double seconds) {
  timespec left{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (::nanosleep(&left, &left) != 0) {
  }
}

struct Catcher {
  pid_t Pid = -1;
  int Said = -1;  // its "ready" byte, then a byte per request handed over
  void Await() const {
    char byte;
    [[maybe_unused]] const auto heard = ::read(Said, &byte, 1);
  }
};

// A child that catches the stop signals, says it is ready and exits with
// the number of requests it was handed after three seconds.
Catcher StartCatcher() {
  int said[2];
  if (::pipe(said) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    handled = said[1];
    options::CatchStopSignals(CountRequest);
    [[maybe_unused]] const auto ready = ::write(said[1], "x", 1);
    Nap(3);
    ::_exit(requests);
  }
  ::close(said[1]);
  Catcher catcher{child, said[0]};
  catcher.Await();
  return catcher;
}

// Sends `signal` to `pid` from a process of its own.
void SendFromAnotherProcess(pid_t pid, int signal) {
  const pid_t sender = ::fork();
  if (sender == 0) {
    ::kill(pid, signal);
    ::_exit(0);
  }
  ::waitpid(sender, nullptr, 0);
}

TEST(StopSignals, ACopyIsOneRequestAndASecondRequestEndsTheProgram) {
  struct Case {
    const char* Name;
    void (*SendSecond)(pid_t);
    bool Ends;
  };
  const Case cases[] = {
      {"copy at once", [](pid_t pid) { ::kill(pid, SIGTERM); }, false},
      {"from another process", [](pid_t pid) { SendFromAnotherProcess(pid, SIGTERM); }, true},
      {"another signal", [](pid_t pid) { ::kill(pid, SIGINT); }, true},
      {"same sender later",
       [](pid_t pid) {
         Nap(1.2);
         ::kill(pid, SIGTERM);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Catcher catcher = StartCatcher();
    const pid_t child = catcher.Pid;
    ASSERT_GT(child, 0);
    ::kill(child, SIGTERM);
    catcher.Await();  // the second comes once the first was handled
    c.SendSecond(child);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.Ends) {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_TRUE(WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGINT);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 1);
    }
    ::close(catcher.Said);
  }
}

}  // namespace
}  // namespace vfoot
