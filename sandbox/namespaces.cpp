#include "sandbox/namespaces.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "sandbox/sandbox_root.h"
#include "sandbox/team_group.h"

namespace vfoot::sandbox {
namespace {

struct Namespace {
  int Flag;
  const char* Name;
};
constexpr Namespace Wanted[] = {
    {CLONE_NEWUSER, "user"}, {CLONE_NEWNS, "mount"}, {CLONE_NEWPID, "pid"},       {CLONE_NEWNET, "network"},
    {CLONE_NEWIPC, "ipc"},   {CLONE_NEWUTS, "uts"},  {CLONE_NEWCGROUP, "cgroup"},
};

// Whether a child can be started with `flags`: one that ends at once.
bool Grants(int flags) {
  const long pid = syscall(SYS_clone, flags | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
  if (pid == 0) _exit(0);
  if (pid < 0) return false;
  int status = 0;
  while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

std::string FindRefused() {
  // Each probe is a child started and ended: ask for all of them in one,
  // and one by one only when that is refused.
  int all = 0;
  for (const Namespace& n : Wanted) all |= n.Flag;
  if (Grants(all)) return "";
  std::string refused;
  for (const Namespace& n : Wanted) {
    // A user namespace makes the others grantable without privileges.
    if (!Grants(n.Flag == CLONE_NEWUSER ? n.Flag : n.Flag | CLONE_NEWUSER) && !Grants(n.Flag)) {
      refused += (refused.empty() ? "" : ", ") + std::string(n.Name);
    }
  }
  return refused.empty() ? "all of them together" : refused;
}

}  // namespace

std::string RefusedNamespaces() {
  static const std::string refused = FindRefused();
  return refused;
}

SandboxChoice ChooseSandbox(bool weakAllowed) {
  const std::string refused = RefusedNamespaces();
  const auto bubblewrap = FindBubblewrap();
  if (refused.empty() && bubblewrap) return {false, *bubblewrap};
  const std::string tool = "the namespace tool bwrap (Debian package bubblewrap) is not on PATH";
  if (!weakAllowed) {
    const std::string weaker = "give --weak-sandbox to play in a weaker sandbox (the hosts then see the machine), "
                               "or --in-process";
    throw std::runtime_error(!refused.empty() ? "the kernel refuses the agent hosts these namespaces: " + refused +
                                                    "; the agent sandbox needs them: " + weaker
                                              : tool + "; the agent sandbox needs it: install it, or " + weaker);
  }
  // What happened, said once: the match is played all the same.
  const std::string what = !refused.empty() ? "the kernel refused the agent hosts these namespaces: " + refused : tool;
  static const bool said = [&] {
    std::fprintf(stderr, "%s: %s; the agents play in the weak sandbox (--weak-sandbox)\n",
                 program_invocation_short_name, what.c_str());
    return true;
  }();
  (void)said;
  // Its hosts run as its own user with no namespace between: none of them
  // may trace this process or read its memory.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  return {true, {}};
}

void SayLockdownOnce(const SandboxChoice& sandbox) {
  static const bool said = [&] {
    const std::string groups = GroupControls();
    std::fprintf(stderr,
                 "%s: agent sandbox in force: %s; per team %s; per host rlimits on address space, processor "
                 "time and output size, the loading filter and the system call allow-list\n",
                 program_invocation_short_name,
                 sandbox.Weak ? "the weak sandbox (no namespaces, no root of its own)"
                              : "namespaces user, mount, pid, network, ipc, uts, cgroup and a read-only root of "
                                "the runtime libraries, the host and its sealed library",
                 groups.empty() ? "no control group (none can be had here)" : groups.c_str());
    return true;
  }();
  (void)said;
}

}  // namespace vfoot::sandbox
