// The host side of the sandbox: what runs inside a team's host process. It
// loads the team's library, locks itself down, then plays the batches of
// calls the simulator posts in the shared channel, in-process as the
// simulator's own in-process calls are, until the simulator asks it to end.
#pragma once

#include <cstdint>
#include <string>

namespace vfoot::sandbox {

struct HostArguments {
  std::string Library;
  int Team = 0;  // 1 or 2; 0 probes: reports the entry points and ends
  int32_t Count = 0;
  int Channel = -1;     // the System V segment of the channel
  bool OwnIpc = false;  // take an IPC namespace of its own once attached
  int64_t SpinMicroseconds = 200;  // busy wait for the next batch before sleeping
};

// Runs the host; returns the process's exit status.
int RunHost(const HostArguments& arguments);

}  // namespace vfoot::sandbox
