// The Linux namespaces a host process is started in: its own user, process,
// network, IPC, UTS and cgroup namespaces, so that it sees no other process
// and no network. Where the kernel refuses some, the host starts without
// them, and standard error says so once per process.
#pragma once

#include <string>

namespace vfoot::sandbox {

// The clone flags of the namespaces this kernel grants (found out once).
int GrantedNamespaces();

// Names of the refused namespaces ("" when every one was granted).
std::string RefusedNamespaces();

}  // namespace vfoot::sandbox
