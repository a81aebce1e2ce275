// TForm1: the agents in host processes of their own, and the fault summary
// the window leaves on standard error when it closes.
#include <cstdio>

#include "agents/agents.h"
#include "options/program_path.h"
#include "sandbox/host_program.h"
#include "ui/mainform.h"

namespace vfoot::ui {

void TForm1::SeatSandboxed() {
  sandbox::SeatOptions options;
  options.Sandboxed = true;
  options.Sandbox.HostProgram = options::ProgramBeside(sandbox::HostProgramName);
  SandboxedTeams = std::make_unique<sandbox::SeatedTeams>(dir_, match_->Game.Count, options);
  match_->Agents = SandboxedTeams->Seats();
}

void TForm1::ReportAgentFaults() {
  Match& match = *match_;
  if (SandboxedTeams) SandboxedTeams->Finish(match.Faults, match.Tick);
  const int32_t goals[2] = {match.State.GoalsRight, match.State.GoalsLeft};
  for (int team = 1; team <= 2; ++team) {
    sandbox::TeamReport report;
    if (SandboxedTeams) {
      report = SandboxedTeams->Report(team, goals[team - 1], match.Faults[team - 1]);
    } else {
      report.Team = team;
      report.Faults = match.Faults[team - 1];
    }
    const std::string line = sandbox::FaultLine(report);
    if (!line.empty()) std::fprintf(stderr, "vfoot: %s\n", line.c_str());
  }
}

}  // namespace vfoot::ui
