// TForm1: seating the agents as the runner does (in this process or in
// host processes of their own), and the fault summary the window leaves on
// standard error when it closes.
#include <cstdio>

#include "agents/agent_kind.h"
#include "agents/agents.h"
#include "config/find_file.h"
#include "config/printable.h"
#include "options/program_path.h"
#include "sandbox/host_program.h"
#include "ui/agent_notes.h"
#include "ui/catalogue.h"
#include "ui/mainform.h"

namespace vfoot::ui {

void TForm1::SeatTeams(const PlaySettings& play) {
  sandbox::SeatOptions options;
  options.Sandboxed = play.Sandboxed;
  // Every message names a library by its full path.
  for (int t = 0; t < 2; ++t) {
    if (play.Given[t]) options.Given[t] = FullAgentSpelling(play.Given[t]->string());
  }
  if (play.Sandboxed) options.Sandbox.HostProgram = options::ProgramBeside(sandbox::HostProgramName);
  SeatedTeams = std::make_unique<sandbox::SeatedTeams>(dir_, match_->Model.Parameters.Count, options);
  Agents = SeatedTeams->Table();
  match_->Agents = SeatedTeams->Seats();
  for (int t = 0; t < 2; ++t) {
    const std::string& problem = Agents.Teams[t].Problem;
    if (options.Given[t] && !problem.empty()) {
      throw GivenAgentError("team " + std::to_string(t + 1) + " cannot play with " + options.Given[t]->string() +
                            ": " + Printable(problem));
    }
  }
}

void TForm1::ShowAgentLine() {
  setFixedSize(width(), height() + NoticeLineHeight);
  AgentLine = new QLabel(this);
  AgentLine->setTextFormat(Qt::PlainText);
  Place(AgentLine, 8, height() - NoticeLineHeight + 2, width() - 16, NoticeLineHeight - 4);
  AgentLine->show();
  AgentLineTimerTimer();
  AgentLineTimer.SetEnabled(true);
}

std::array<sandbox::TeamReport, 2> TForm1::TeamReports() const {
  const Match& match = *match_;
  return {SeatedTeams->Report(1, match.World.State.GoalsRight, match.Faults[0]),
          SeatedTeams->Report(2, match.World.State.GoalsLeft, match.Faults[1])};
}

void TForm1::AgentLineTimerTimer() {
  QString notes = AgentNotes(TeamReports());
  if (notes.isEmpty()) notes = Tr("AgentNotes", "Агенты обеих команд играют без сбоев");
  if (AgentLine->toolTip() != notes) SetNoticeText(AgentLine, notes);
}

void TForm1::ReportAgentFaults() {
  // A window showing a recording seats no agents and plays no tick.
  if (!SeatedTeams) return;
  SeatedTeams->Finish(match_->Faults, match_->World.Tick);
  for (const sandbox::TeamReport& report : TeamReports()) {
    const std::string line = sandbox::FaultLine(report);
    if (!line.empty()) std::fprintf(stderr, "vfoot: %s\n", line.c_str());
  }
}

}  // namespace vfoot::ui
