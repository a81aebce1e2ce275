// The host of a Python agent: what runs inside its host process. It takes
// the host's start (an empty environment, no privilege, the loading filter,
// which stays for the host's life: an interpreter reads its modules as it
// runs), starts the embedded interpreter, imports the agent, and plays the
// simulator's batches as a library's host does.
#pragma once

#include <string>

#include "sandbox/agent_host.h"

namespace vfoot::sandbox {

// `arguments.Library` is the agent's file or folder as the host sees it;
// `sdkFolder` where vfoot_agent.py lies. Returns the exit status.
int RunPythonHost(const HostArguments& arguments, const std::string& sdkFolder);

}  // namespace vfoot::sandbox
