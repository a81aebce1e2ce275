#include "sandbox/namespaces.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace vfoot::sandbox {
namespace {

struct Namespace {
  int Flag;
  const char* Name;
};
constexpr Namespace Wanted[] = {
    {CLONE_NEWUSER, "user"}, {CLONE_NEWPID, "pid"},    {CLONE_NEWNET, "network"},
    {CLONE_NEWIPC, "ipc"},   {CLONE_NEWUTS, "uts"},    {CLONE_NEWCGROUP, "cgroup"},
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

struct Granted {
  Granted() {
    // Each probe is a child started and ended, the network namespace alone
    // about a millisecond: every match runner probes, so ask for all of
    // them in one, and one by one only when that is refused.
    int all = 0;
    for (const Namespace& n : Wanted) all |= n.Flag;
    if (Grants(all)) {
      Flags = all;
      return;
    }
    for (const Namespace& n : Wanted) {
      // A user namespace makes the others grantable without privileges.
      const int with = (n.Flag == CLONE_NEWUSER || !(Flags & CLONE_NEWUSER)) ? n.Flag : n.Flag | CLONE_NEWUSER;
      if (Grants(with)) {
        Flags |= n.Flag;
      } else {
        Refused += (Refused.empty() ? "" : ", ") + std::string(n.Name);
      }
    }
    if (Flags != 0 && !Grants(Flags)) {
      Refused = "all together";
      Flags = 0;
    }
    if (!Refused.empty()) {
      std::fprintf(stderr,
                   "%s: the kernel refused the agent hosts these namespaces: %s; the rest of the "
                   "lockdown holds\n",
                   program_invocation_short_name, Refused.c_str());
    }
  }
  int Flags = 0;
  std::string Refused;
};

const Granted& Find() {
  static const Granted granted;
  return granted;
}

}  // namespace

int GrantedNamespaces() { return Find().Flags; }
std::string RefusedNamespaces() { return Find().Refused; }

}  // namespace vfoot::sandbox
