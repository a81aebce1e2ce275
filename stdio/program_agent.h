// A team's agent that is a program speaking the agent protocol
// (docs/agent-protocol.md) on its standard input and output: one request per
// step for the whole team, one answer, each within its deadline on our own
// clock. Whatever the program does (ends, hangs, writes garbage, answers
// for another step, floods its output) costs its robots that step, with the
// fault's kind; it is then started afresh for the next step, a few times a
// match, after which (or once the team's processor time is spent) the team
// plays on with zero commands.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agents/team_agent.h"
#include "agents/team_faults.h"
#include "stdio/frames.h"
#include "stdio/program_process.h"

namespace vfoot::stdio {

struct ProgramSettings {
  int64_t CallLimitMilliseconds = 1000;  // per robot asked, and for the hello
  double TeamCpuSeconds = 600;           // the team's processor time over the match
  double TeamWallSeconds = 600;          // the wall time the team's answers may take over the match
  uint64_t MemoryBytes = uint64_t{1} << 30;
  uint64_t LogBytes = uint64_t{1} << 20;
  int MaxRestarts = 3;
};

class ProgramAgent final : public TeamAgent {
 public:
  // `log` is the team's log (what the program writes to standard error, and
  // our notes), -1 for none; the agent does not close it.
  ProgramAgent(const ProgramSettings& settings, ProgramCommand command, ProgramLauncher& launcher, int team,
               int log);
  ~ProgramAgent() override;

  // Starts the program, then waits for its hello: two halves, so that both
  // teams start at once. FinishStart is false when the program can never
  // play (it speaks another protocol version, or cannot be started at all):
  // the team has no agent, for the reason in `problem`. A program that ends,
  // says no hello in time, or something else, faults its first step instead.
  void BeginStart();
  bool FinishStart(std::string& problem);
  // What the first step will pay for a start that went wrong (nullopt: it
  // said its hello).
  std::optional<FaultKind> StartFault() const { return startFault_; }

  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override;
  bool Stopped() const override { return stopped_; }
  double CpuSeconds() const override;
  // The limits the team was held at ("call", "cpu", "wall", "restarts"),
  // as a library's sandboxed team reports them.
  std::vector<std::string> LimitsHit() const { return {limits_.begin(), limits_.end()}; }

  // Closes the program's input after the match and lets it end; one that
  // does not end in time, or fails, is noted in `faults` at `tick`, robot 0.
  void Finish(TeamFaults& faults, int64_t tick);

 private:
  enum class Hello { Ready, Refused, Failed };
  Hello AwaitHello();
  void Retire(const std::string& why);
  void Note(const std::string& line);
  bool BudgetSpent();
  // Of the team's wall budget: what is left (nanoseconds, 0 once spent).
  int64_t WallLeft() const;
  // Waits until the program's output holds a whole message (the hello, or
  // the answer for first..last), it ends, or `deadline` passes; what it
  // read is in buffer_.
  struct Wait {
    enum { Message, TimedOut, Ended } What;
    stdio::Reading Reading;
  };
  Wait Await(int64_t deadline, int32_t first, int32_t last, bool hello);
  FaultKind Exchange(int64_t tick, int32_t first, int32_t last, const WorldSnapshot& view, bool& answered);

  ProgramSettings settings_;
  ProgramCommand command_;
  ProgramLauncher& launcher_;
  int team_;
  int log_;
  std::unique_ptr<ProgramProcess> process_;
  Form form_ = Form::Binary;
  bool ready_ = false;
  bool stopped_ = false;
  int restarts_ = 0;
  std::optional<FaultKind> startFault_;
  std::string refusal_;
  double endedCpu_ = 0;  // of the processes ended so far
  int64_t requests_ = 0;
  std::string request_;  // buffers kept for the whole match
  std::string buffer_;
  std::vector<RobotAnswer> parsed_;
  std::size_t used_ = 0;
  int64_t wallUsed_ = 0;
  std::set<std::string> limits_;
};

}  // namespace vfoot::stdio
