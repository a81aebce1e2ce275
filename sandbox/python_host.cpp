/*
 * Takes an agent through one fixed sequence: prepare the channel, load, publish readiness, serve
 * batches, then leave through _exit.
 */
#include "sandbox/python_host.h"

#include <unistd.h>

#include <cstdio>

#include "pyagent/python_agent.h"
#include "sandbox/channel.h"

namespace vfoot::sandbox {

int RunPythonHost(const HostArguments& arguments, const std::string& sdkFolder) {
  void* channel = PrepareHost(arguments, -1);
  if (channel == nullptr) return 2;
  std::string problem;
  auto agent = pyagent::PythonAgent::Load(arguments.Library, pyagent::BuildSearchPath(sdkFolder), arguments.Count,
                                          problem);
  if (!agent) FailLoading(channel, problem);
  // A Python agent plays either side.
  PublishReady(channel, HasTeam1Entry | HasTeam2Entry);
  // Team 0 ends here: the agent has been loaded, but no batch is served.
  if (arguments.Team == 0) _exit(0);
  Serve(channel, arguments.Count, *agent, agent->PlaysByTeam(), arguments.SpinMicroseconds * 1000);
  // _exit does not flush stdio, so buffered output would be lost.
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace vfoot::sandbox
