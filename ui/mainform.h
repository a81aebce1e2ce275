// Unit Mainform: TForm1, the main window. Its construction starts the match;
// DebugTimer is the main loop (ticks, then one redraw of the field view);
// the operator controls pause, reset, speed and hand steering.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "agents/agents.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "record/recorder.h"
#include "sandbox/seat_teams.h"
#include "render/draw_field.h"
#include "ui/controls.h"
#include "ui/real_time_pacer.h"

namespace vfoot::ui {

// The height the window grows by for a line of notes under its controls.
inline constexpr int NoticeLineHeight = 20;

// How the live window plays its match, beyond the folder's files.
struct PlaySettings {
  bool Sandboxed = false;  // each team's agent in a locked-down host process of its own
  LoadOptions Load;        // the seed
  std::array<std::optional<std::filesystem::path>, 2> Given;  // --team1, --team2
  // Ticks paced by the wall clock at this many times real time, times the
  // speed factor edit; unset: GameSpeed ticks per timer event.
  std::optional<int32_t> RealTime;
};

// An agent named on the command line that cannot play: the window does not
// start, so that nobody watches a team that stands still.
class GivenAgentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TForm1 : public QWidget {
 public:
  // Builds the window and starts the match from the files of folder `dir`
  // (the working directory by default). Throws ConfigError (a configuration file) or FrameworkError
  // (a bitmap, a sprite radius, too many robots); no window is shown then.
  explicit TForm1(QWidget* owner = nullptr, std::filesystem::path dir = std::filesystem::current_path());
  // Shows `shown` (a match rebuilt from a recording, its snapshot filled)
  // instead of playing the match of `dir`, whose BMP/ still gives the
  // bitmaps: no agents are loaded and the timer only redraws; whoever holds
  // the recording moves the state.
  // Without `shown`, `play` says how the match of `dir` is played; with
  // play.Sandboxed each team's agent runs in a locked-down host process of
  // its own instead of in this process (this also throws std::runtime_error
  // when the host program is missing). A team of play.Given whose file does
  // not give it an agent throws GivenAgentError.
  TForm1(QWidget* owner, std::filesystem::path dir, std::unique_ptr<Match> shown, const PlaySettings& play = {});
  ~TForm1() override;

  // Event handlers.
  void DebugTimerTimer();
  void GoalCaptionTimerTimer();
  void AgentLineTimerTimer();  // with --sandbox: AgentLine shows the agents' faults so far
  void Button1Click();
  void Button2Click();
  void GameSpeedEditChange();
  void HandControlChange();
  void FieldImageMouseMove(Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int x, int y);

  // The field view: prepared once for the match (loaded with `load` unless
  // one is shown), redrawn on every timer event by the one field drawing
  // (render::DrawField).
  void InitField(const LoadOptions& load);
  void DrawFrame();
  void ShowScore();

  // The match this window runs (exists once the construction has finished).
  Match& CurrentMatch() { return *match_; }

  // Seats the agents of Agents in the match (again, after Agents changed).
  void SeatAgents();
  // As the window closes: ends the agent hosts, then writes a line per team
  // whose agent had faults to standard error.
  void ReportAgentFaults();

  // Controls, in the order of the window description.
  ImageView* FieldImage = nullptr;
  QLabel* Label4 = nullptr;  // the clock
  QLabel* Label1 = nullptr;  // the score
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QComboBox* ShowModeSelect = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* HandControl = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* GameSpeedEdit = nullptr;
  ImageView* Image11 = nullptr;  // the logo
  Timer GoalCaptionTimer;
  Timer DebugTimer;
  // With --sandbox, a line under the controls names a team without an
  // agent and the agents' faults, refreshed by its own timer.
  QLabel* AgentLine = nullptr;
  Timer AgentLineTimer;

  // Fields.
  render::FieldStyle Style;  // what the field view is drawn with
  int32_t GameSpeed = 0;
  bool Paused = false;  // "Стоп" pressed: the timer draws without playing
  // Each team's library and why it has none (the seated teams' table; tests
  // may change it and seat it again with SeatAgents).
  AgentTable Agents;
  std::unique_ptr<InProcessTeams> Teams;  // seated on Agents by SeatAgents
  record::Recorder* Recording = nullptr;  // when set, every tick and reset is recorded
  std::unique_ptr<sandbox::SeatedTeams> SeatedTeams;  // the agents as the runner seats them

 private:
  // Makes the controls of the window description.
  void BuildControls();
  // The main window's outer width, frame included.
  int OuterWidth() const;
  std::filesystem::path BitmapFile(const std::string& name) const;
  void SeatTeams(const PlaySettings& play);
  // Both seated teams' reports on the match so far.
  std::array<sandbox::TeamReport, 2> TeamReports() const;
  void ShowAgentLine();
  void ShowClock();
  // The ticks this timer event runs.
  int64_t TicksDue();

  std::filesystem::path dir_;
  std::unique_ptr<Match> match_;
  bool showsRecording_ = false;
  std::optional<RealTimePacer> pacer_;  // with PlaySettings::RealTime
  QString startCaption_;  // Button2's "Пуск" in the language of the window
  // The clock Label4 shows, so that its caption is rebuilt only on a change.
  int64_t clockShown_ = -1;
};

}  // namespace vfoot::ui
