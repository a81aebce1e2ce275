// One team's agent behind one interface, wherever it runs: called in this
// process (LibraryAgent) or in a host process of its own (the sandbox).
// Whatever the agent does, the simulator gets an answer per robot: its two
// commands, or the kind of fault that cost the robot them.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/snapshot.h"

namespace vfoot {

// Why one agent call gave its robot no commands.
enum class FaultKind : uint8_t {
  Exception,       // the agent threw
  ProcessorFault,  // segmentation fault, bus error, illegal instruction, arithmetic trap
  NonFinite,       // a command came back NaN or infinite
  TimeLimit,       // the call ran past its wall-clock limit
  HostDied,        // the team's host process ended during the call or could not start
  Budget,          // the team's CPU budget or its restarts are used up
  Malformed,       // the answer was not what the agent's protocol allows
  WrongTick,       // a program answered for another tick than the one asked
  Flood,           // a program wrote more than an answer can hold
};
inline constexpr int FaultKindCount = 9;

// "exception", "processor_fault", "non_finite", "time_limit", "host_died",
// "budget", "malformed", "wrong_tick", "flood".
const char* FaultKindName(FaultKind kind);

// One robot's answer: the commands as the call returned them (per-step
// units), or the fault that cost the robot them, and then both are 0.0.
struct AgentAnswer {
  double Turn = 0.0;
  double Accel = 0.0;
  std::optional<FaultKind> Fault;
};

class TeamAgent {
 public:
  virtual ~TeamAgent() = default;

  // One call per robot first..last in ascending order, each on a fresh copy
  // of `view`; after each call the robot's five label bytes of that copy are
  // written into its record of `view`, so that later calls see them (after
  // a contained fault too: whatever the copy holds then). When `keep` lies
  // in first..last, `kept` receives the copy as robot keep's call left it,
  // for hand steering. answers[i - first] is robot i's answer. Never throws.
  virtual void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep,
                        WorldSnapshot& kept, AgentAnswer* answers) = 0;

  // True once the team plays on with zero commands for good.
  virtual bool Stopped() const { return false; }
  // Processor time the agent has used so far, in seconds (0 where unmeasured).
  virtual double CpuSeconds() const { return 0.0; }
};

}  // namespace vfoot
