// Seating both teams' agents for a program that plays a match: finding the
// library files, then loading them in this process or starting a locked-down
// host per team, and at the end what a fault report needs per team.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agents/agents.h"
#include "agents/library_agent.h"
#include "agents/team_agent.h"
#include "agents/team_faults.h"
#include "sandbox/sandboxed_agent.h"
#include "sandbox/watched_agent.h"
#include "stdio/program_agent.h"

namespace vfoot::sandbox {

// Loads a team's Python agent in this process, or nullptr with the reason;
// only a program that embeds the interpreter can (it says so with
// SetInProcessPython), the others play Python agents sandboxed only.
using PythonLoader = std::unique_ptr<TeamAgent> (*)(const std::filesystem::path& agent, int32_t count,
                                                    std::string& problem);
void SetInProcessPython(PythonLoader loader);

struct SeatOptions {
  bool Sandboxed = true;
  std::array<std::optional<std::filesystem::path>, 2> Given;  // --team1, --team2
  // A team that is false here is played by the caller itself (a script
  // steering it): no library is looked for, none loaded, no host started,
  // and its seat stays empty.
  std::array<bool, 2> Seat = {true, true};
  // A watching tournament's System V segment (vfoot-match --watch), or -1.
  int WatchSegment = -1;
  SandboxSettings Sandbox;
};

// One team's side of the fault report.
struct TeamReport {
  int Team = 0;
  std::optional<std::filesystem::path> Library;
  std::string Problem;  // why the team has no agent ("" when it has one)
  std::string Sha256;   // of the library bytes that played ("" when none did)
  int32_t Goals = 0;
  TeamFaults Faults;
  bool Stopped = false;
  double CpuSeconds = 0;
  std::vector<std::string> Limits;  // the sandbox's limits the team was held at
};

class SeatedTeams {
 public:
  // Finds and seats both teams' agents for a match of `count` bodies.
  // Throws std::runtime_error when the sandbox cannot run at all (no host
  // program), or a team's program cannot be started (no run bit, no
  // interpreter).
  SeatedTeams(const std::filesystem::path& dir, int32_t count, const SeatOptions& options);
  ~SeatedTeams();
  SeatedTeams(const SeatedTeams&) = delete;
  SeatedTeams& operator=(const SeatedTeams&) = delete;

  std::array<TeamAgent*, 2> Seats() const { return seats_; }
  // Each team's library file and why it has no agent ("" when it has one).
  // In-process it is the loaded table; sandboxed its entry points stay
  // unset, since the libraries are loaded in the hosts only.
  const AgentTable& Table() const { return table_; }
  // Each agent log asked for that could not be opened, and why; the match
  // is played anyway.
  const std::vector<std::string>& LogProblems() const { return logProblems_; }
  // The SHA-256 of the library bytes team `team` plays with: sandboxed the
  // sealed copy its hosts load, in-process the file as it was just after
  // loading ("" when there is none).
  const std::string& LibrarySha256(int team) const { return sha256_[team - 1]; }
  // True when the hosts play in the weak sandbox (--weak-sandbox).
  bool Weak() const { return weak_; }

  // Ends the host processes (their libraries' destructors run; a failure
  // then is noted in `faults` at `tick`), so that nothing of an agent runs
  // any more when the result is printed.
  void Finish(std::array<TeamFaults, 2>& faults, int64_t tick);

  // Team `team`'s report, with its goals and the faults the match noted.
  TeamReport Report(int team, int32_t goals, const TeamFaults& faults) const;

 private:
  void SeatAgents(const std::filesystem::path& dir, int32_t count, const SeatOptions& options);
  // Starts each team of `files` that is a program through a launcher of
  // its own (both at once), what team t writes to standard error going to
  // logs[t].
  void SeatPrograms(const TeamFiles& files, const SandboxSettings& sandbox, std::array<int, 2> logs,
                    const std::function<std::unique_ptr<stdio::ProgramLauncher>()>& launcher);

  AgentTable table_;
  std::vector<std::string> logProblems_;
  std::unique_ptr<InProcessTeams> inProcess_;
  std::array<std::unique_ptr<SandboxedAgent>, 2> sandboxed_;
  std::array<std::unique_ptr<stdio::ProgramLauncher>, 2> launchers_;
  std::array<std::unique_ptr<stdio::ProgramAgent>, 2> programs_;
  std::array<int, 2> programLogs_ = {-1, -1};  // sandboxed programs' logs, ours to close
  std::array<std::unique_ptr<TeamAgent>, 2> python_;  // in-process
  std::array<TeamAgent*, 2> seats_{};
  std::atomic<uint32_t>* watch_ = nullptr;  // the watching tournament's word
  std::array<std::unique_ptr<WatchedAgent>, 2> watched_;
  std::array<std::string, 2> sha256_;
  bool weak_ = false;
};

// "ok", "faulted", "stopped" or "missing".
const char* AgentStatus(const TeamReport& report);

// "team N agent STATUS: KIND COUNT (first at tick T, robot R), ..." for a
// team that had faults; "" for one that had none.
std::string FaultLine(const TeamReport& report);

}  // namespace vfoot::sandbox
