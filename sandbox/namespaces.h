// Which sandbox the agent hosts get on this machine: bubblewrap's, with
// namespaces of their own (user, mount, pid, network, IPC, UTS, cgroup),
// or, where the kernel refuses some of them and the user accepted it, the
// weak one that runs the hosts straight on the machine.
#pragma once

#include <filesystem>
#include <string>

namespace vfoot::sandbox {

// Names of the namespaces the kernel refuses ("" when it grants them all;
// found out once per process).
std::string RefusedNamespaces();

struct SandboxChoice {
  bool Weak = false;
  std::filesystem::path Bubblewrap;  // the namespace tool (not for the weak sandbox)
};

// The sandbox for this process's hosts. Without `weakAllowed`, a kernel that
// refuses a namespace, or a machine without bubblewrap, is an error: throws
// std::runtime_error naming what is refused or missing. With it, the weak
// sandbox is taken instead, standard error says so once, and this process
// is made non-dumpable (its hosts run beside it as its own user).
SandboxChoice ChooseSandbox(bool weakAllowed);

// Says once on standard error which controls hold the hosts of `sandbox`
// (the first team's control group made, if any, tells which controllers):
// "PROGRAM: agent sandbox in force: ...".
void SayLockdownOnce(const SandboxChoice& sandbox);

}  // namespace vfoot::sandbox
