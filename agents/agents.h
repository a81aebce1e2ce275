// Agent libraries: loading Team1/Team2 libraries, calling their entry points
// with every failure contained, and steering one robot by hand.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "agents/agent_kind.h"
#include "agents/team_agent.h"
#include "protocol/snapshot.h"

namespace vfoot {

// Entry point of an agent library: block, robot number, turn and accel
// commands (both preset to 0.0, per-step units).
using AgentEntry = void (*)(void* block, int32_t number, double* turn, double* accel);

// One team's agent as it was looked up and loaded.
struct TeamLibrary {
  void* Library = nullptr;
  AgentEntry Entry = nullptr;
  // Why the team has no agent (empty when it has one).
  std::string Problem;
  // The file the team's agent was looked up in (empty: none found).
  std::filesystem::path Path;
};

// Team 1's (index 0) and team 2's agents.
struct AgentTable {
  std::array<TeamLibrary, 2> Teams;
};

// Hand-control state: owned by the window (or the runner), read by the
// agent phase (CollectCommands).
struct HandControl {
  int32_t HandNumber = 0;  // no robot's number steers none
  double MouseX = 0;       // pointer in view pixels, y downwards
  double MouseY = 0;
};

// The agent file each team plays with (index 0 team 1, 1 team 2), or none
// with the reason in Problem; its kind, and for a program the words it is
// started with (Words[0] the file run: Path itself, or an interpreter).
struct TeamFiles {
  std::array<std::optional<std::filesystem::path>, 2> Path;
  std::array<std::string, 2> Problem;
  std::array<AgentKind, 2> Kind{};
  std::array<std::vector<std::string>, 2> Words;
};

// Each team's agent in `dir`, the first of "Team1.dll", "Team1.so",
// "Team1.py", a folder "Team1" holding "agent.py", and an executable
// "Team1" (the same for team 2; names matched case-insensitively when the
// exact name is absent), except where `given` names a team's agent: that
// file or folder then, wherever it is, or an interpreter command
// ("NAME=PATH ARGS...", ParseInterpreterCommand).
TeamFiles FindTeamFiles(const std::filesystem::path& dir,
                        const std::array<std::optional<std::filesystem::path>, 2>& given = {});

// How messages name team t's agent: its path, or the interpreter command's
// words joined by spaces.
std::string AgentSpelling(const TeamFiles& files, int t);

// Loads the library files by explicit path and looks up Team1_Agent /
// Team2_Agent (a team of another kind gets no entry point and no problem).
// Never unloaded. One file given for both teams is loaded once: both teams
// then share its state (the sandbox gives each team a process of its own).
AgentTable LoadAgentFiles(const TeamFiles& files);

// LoadAgentFiles(FindTeamFiles(dir)).
AgentTable LoadAgents(const std::filesystem::path& dir);

// While a scope lives, the signal handlers and this thread's alternate
// signal stack that contain agent faults stay installed, so that a run of
// CallRobot calls (one tick's agent phase) sets them up once instead of once
// per call. Without an open scope every CallRobot opens one itself. Scopes
// belong to the thread that opens them: each thread calling agents opens its
// own, and threads may do so at once. The handlers that were there before
// are back when the last thread's outermost scope ends, the thread's
// previous alternate stack when its own does. After every agent call the
// floating-point environment is reset to the one this thread's outermost
// scope opened with.
class AgentCallScope {
 public:
  AgentCallScope();
  ~AgentCallScope();
  AgentCallScope(const AgentCallScope&) = delete;
  AgentCallScope& operator=(const AgentCallScope&) = delete;

 private:
  bool owner_;
};

// The one call of an in-process agent: `entry` for robot `number` with
// `block`, under fault containment. The commands it gave, or the fault that
// cost them (Exception, ProcessorFault, NonFinite), both then 0.0.
AgentAnswer CallRobot(AgentEntry entry, WorldSnapshot& block, int32_t number);

// When `number` is the hand-steered robot: its commands from HandSteer
// toward the pointer, converted to field coordinates with the field size of
// `block` (the block as the robot's agent left it); a non-finite result
// gives 0.0 for both. Otherwise the commands stay.
void ApplyHandSteering(const HandControl& hand, const WorldSnapshot& block, int32_t number, double& turn,
                       double& accel);

// Turns robot `number` toward (tx, ty) in field coordinates and drives it there.
void HandSteer(const WorldSnapshot& block, double tx, double ty, int32_t number,
               double& turn, double& accel);

}  // namespace vfoot
