// A team's agent played in a host process of its own (vfoot-agent-host):
// the library is read once into a sealed copy, which every host of the
// team loads and calls, locked down, and the simulator sees only the
// answers in the shared channel. A call that runs past its
// limit, or whose host ends, costs its robot the call; the host is started
// again for the next call, a few times a match; after that, or once the
// team's processor time is spent, the team plays on with zero commands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agents/team_agent.h"
#include "agents/team_faults.h"
#include "sandbox/host_process.h"
#include "agents/agent_kind.h"
#include "sandbox/namespaces.h"
#include "sandbox/python_agent_files.h"
#include "sandbox/sealed_file.h"
#include "sandbox/team_group.h"

namespace vfoot::sandbox {

struct SandboxSettings {
  std::filesystem::path HostProgram;           // vfoot-agent-host
  // vfoot-python-host and the SDK module's folder; empty: beside HostProgram.
  std::filesystem::path PythonHostProgram;
  std::filesystem::path PythonSdk;
  bool WeakAllowed = false;                    // --weak-sandbox: the weak sandbox where namespaces are refused
  SandboxChoice Sandbox;                       // the sandbox chosen (by SeatedTeams)
  int64_t CallLimitMilliseconds = 1000;        // wall time of one call, and of loading
  double TeamCpuSeconds = 600;                 // processor time of a team's hosts over the match
  double TeamWallSeconds = 600;                // wall time a team's hosts may take over the match
  uint64_t MemoryBytes = uint64_t{1} << 30;    // memory of a team's hosts together, and address space of each
  uint32_t TeamProcesses = 16;                 // processes and threads of a team's hosts together
  std::optional<std::filesystem::path> LogDir; // team1.log, team2.log; none: output discarded
  uint64_t LogBytes = uint64_t{1} << 20;       // size limit of a team's log
  int MaxRestarts = 3;                         // fresh hosts per match after the first
  // How long each side busy-waits for the other before sleeping on a futex:
  // spinning makes a lone match fast, but starves the machine when many
  // matches run at once (a tournament), where 0 (sleep at once) is better.
  int64_t SpinMicroseconds = 200;
};

class SandboxedAgent : public TeamAgent {
 public:
  // `kind` is Library or Python (a Python agent's file or folder, played by
  // vfoot-python-host).
  SandboxedAgent(const SandboxSettings& settings, std::filesystem::path library, int team, int32_t count,
                 AgentKind kind = AgentKind::Library);
  ~SandboxedAgent() override;

  // Starts the first host, and then waits until it is ready: two halves,
  // so that both teams' hosts load at the same time. FinishStart is false
  // when the library cannot be played at all (not loadable, no entry
  // point): the team has no agent, for the reason in `problem`. A host that
  // dies while loading (host_died) or takes longer than the call limit to
  // load (time_limit) is a fault of the first call instead.
  void BeginStart();
  bool FinishStart(std::string& problem);

  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override;
  // The team that plays after this one in every tick: each batch of ours,
  // once posted, passes its block on to it (Prepare) while our host works.
  void PassBlocksTo(SandboxedAgent* next) { next_ = next; }
  // Puts the block the next batch will start from, but for its labels, in
  // the host's channel, so that a busy-waiting host takes it in while the
  // other team plays; the batch then sends only the labels.
  void Prepare(const WorldSnapshot& view);
  bool Stopped() const override { return stopped_; }
  double CpuSeconds() const override;
  // Why the team's log asked for could not be opened ("" when it was, or
  // none was asked for); the team plays on, its output discarded.
  const std::string& LogProblem() const { return logProblem_; }
  // The SHA-256 of the bytes the team's hosts load ("" when the library
  // could not be read).
  std::string LibrarySha256() const { return python_ ? python_->Sha256 : sealed_ ? sealed_->Sha256() : ""; }
  // The limits the team was held at ("call", "cpu", "wall", "restarts",
  // "memory", "processes"): where one is, the match may differ on another
  // run or machine.
  std::vector<std::string> LimitsHit() const;

  // Ends the host once the match is over, letting the library's destructors
  // run; one that crashes or hangs is noted in `faults` at `tick`, robot 0.
  // AskToEnd only asks, so that both teams' hosts end at once; Finish asks
  // if that was not done and waits.
  void AskToEnd();
  void Finish(TeamFaults& faults, int64_t tick);

 private:
  enum class Batch { Done, TimedOut, Died, CpuSpent, WallSpent };
  // A fresh host: ready; refused by the host, which said why (refusal_);
  // died while loading, or could not be started; overran the call limit
  // while loading.
  enum class Launched { Ready, Refused, Died, TimedOut };
  Launched Launch() {
    BeginStart();
    return Await();
  }
  Launched Await();  // waits until the host BeginStart started is ready
  Batch RunBatch(WorldSnapshot& view, int32_t from, int32_t last, int32_t keep, WorldSnapshot& kept,
                 AgentAnswer* answers, int32_t first, int32_t& completed);
  // Posts the batch from..last on `view` (the block first, unless the one
  // prepared is it but for labels).
  void Post(const WorldSnapshot& view, int32_t from, int32_t last, int32_t keep);
  // Waits for the batch posted at `posted` past the spin window, watching
  // the calls' time limits, the team's budgets and the host's life.
  Batch AwaitSlowly(uint32_t base, uint32_t wanted, int64_t posted, uint32_t& progress);
  void PostBlock(const WorldSnapshot& view);  // the whole block into the channel
  void Retire(const char* why);  // ends the host, noting `why` in the team's log
  void Note(const std::string& line);  // into the team's log, if any
  bool CpuSpent() { return CpuSpent(Now()); }
  bool CpuSpent(int64_t now);
  // What is left of the team's wall time, in nanoseconds (0 once spent).
  int64_t WallLeft() const;
  // Stops the team for good once its processor or wall time is spent.
  void StopWhenSpent();
  // What a call pays for a host that died, or overran the call limit,
  // while loading or during the call.
  FaultKind LostCallFault(bool timedOut);

  SandboxSettings settings_;
  std::filesystem::path library_;
  int team_;
  int32_t count_;
  int log_ = -1;
  std::string logProblem_;
  std::unique_ptr<SealedFile> sealed_;  // the library as it was read once
  std::unique_ptr<TeamGroup> group_;     // the team's control group (none where the machine has none)
  std::unique_ptr<SealedPythonAgent> python_;  // or the Python agent's files
  std::string sealProblem_;              // why it could not be read
  HostProcess host_;
  bool ready_ = false;
  std::optional<FaultKind> startFault_;  // the first host never got ready: the first call pays
  bool stopped_ = false;
  bool ending_ = false;  // asked to end after the match
  int restarts_ = 0;
  int64_t cpuReadAt_ = 0;  // when cpuSeen_ was read (monotonic nanoseconds)
  int64_t clock_ = 0;      // the clock as the last batch ended
  uint32_t request_ = 0;   // the last request posted to the running host
  // The calls the running host answered, as its call counter says when it
  // keeps it honestly: every batch before the next was answered whole, or
  // the host was ended. Counted here, since reading the counter would take
  // the host's line away from it once a batch.
  uint32_t answered_ = 0;
  WorldSnapshot posted_;   // the block as the running host was last given it
  bool postedValid_ = false;
  SandboxedAgent* next_ = nullptr;
  int64_t startedAt_ = 0;  // when the host being loaded was started
  int64_t wallUsed_ = 0;   // the team's wall time so far: its loads and its batches
  // The limits it was held at, as bits (noted during a tick: nothing allocated).
  enum : unsigned { CallLimit = 1, CpuLimit = 2, WallLimit = 4, RestartLimit = 8 };
  unsigned limits_ = 0;
  double cpuSeen_ = 0;
  std::string refusal_;
};

}  // namespace vfoot::sandbox
