// The host side of the sandbox: what runs inside a team's host process. It
// closes every descriptor but its channel and its log, takes what is left
// of its privileges, loads the team's library under the loading filter,
// locks itself down, then plays the batches of calls the simulator posts in
// the shared channel, in-process as the simulator's own in-process calls
// are, until the simulator asks it to end.
#pragma once

#include <cstdint>
#include <string>

#include "agents/team_agent.h"

namespace vfoot::sandbox {

struct HostArguments {
  std::string Library;  // where the sealed copy lies (/proc/self/fd/N: a descriptor kept until it loads)
  int Team = 0;  // 1 or 2; 0 probes: reports the entry points and ends
  int32_t Count = 0;
  int Channel = -1;     // the channel's descriptor
  int64_t SpinMicroseconds = 200;  // busy wait for the next batch before sleeping
  uint64_t LogBytes = 0;  // the size limit of its log (0: none)
};

// Runs the host; returns the process's exit status.
int RunHost(const HostArguments& arguments);

// The parts every kind of host shares (the library's, the Python agents').
// The start: maps the channel, closes every inherited descriptor but the
// channel, the log and `keepFd`, takes an empty environment and no
// privilege, ends on every terminating signal, and installs the loading
// filter. nullptr when there is no channel (the caller ends with status 2).
void* PrepareHost(const HostArguments& arguments, int keepFd);
// Says why the agent cannot play, and ends the host.
[[noreturn]] void FailLoading(void* channel, const std::string& problem);
// Says the host is ready, with the entry points it plays (HasTeam1Entry...).
void PublishReady(void* channel, uint32_t entries);
// Plays the simulator's batches with `agent` until it asks the host to
// end: robot by robot, each answered as its call ends, or `byTeam` with one
// call for the whole batch.
void Serve(void* channel, int32_t count, TeamAgent& agent, bool byTeam, int64_t spinNanoseconds);

}  // namespace vfoot::sandbox
