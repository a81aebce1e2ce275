// TForm1: construction and the handlers of the operator controls and timers.
#include "ui/mainform.h"

#include <utility>

#include "config/find_file.h"
#include "render/framework_error.h"
#include "ui/catalogue.h"
#include "ui/text_to_int.h"

namespace vfoot::ui {

// A null match selects live play from the files of `dir`.
TForm1::TForm1(QWidget* owner, std::filesystem::path dir) : TForm1(owner, std::move(dir), nullptr) {}

TForm1::TForm1(QWidget* owner, std::filesystem::path dir, std::unique_ptr<Match> shown, const PlaySettings& play)
    : QWidget(owner),
      GoalCaptionTimer(500, false, [this] { GoalCaptionTimerTimer(); }),
      DebugTimer(1, false, [this] { DebugTimerTimer(); }),
      AgentLineTimer(250, false, [this] { AgentLineTimerTimer(); }),
      dir_(std::move(dir)),
      match_(std::move(shown)),
      showsRecording_(match_ != nullptr) {
  BuildControls();
  GameSpeed = 1;

  render::LoadFieldBitmaps(Style, dir_);
  try {
    render::Bitmap logo;
    logo.LoadFromFile(BitmapFile("logo.bmp"));
    Image11->SetPicture(logo);
  } catch (const render::FrameworkError&) {
    // The built-in logo stays.
  }

  InitField(play.Load);

  // A recording moves the state itself: no agents.
  if (!showsRecording_) SeatTeams(play);
  if (!showsRecording_ && play.Sandboxed) ShowAgentLine();
  if (play.RealTime && !showsRecording_) {
    // The speed factor multiplies real time; a timer event every 10 ms runs
    // the ticks the wall clock says are due.
    pacer_.emplace();
    GameSpeedEdit->setText(QString::number(*play.RealTime));
    DebugTimer.SetInterval(RealTimePacer::EventMilliseconds);
  }
  ShowModeSelect->setCurrentIndex(0);
  match_->Hand.HandNumber = StrToIntDef(HandControl->text(), 0);

  render::PrepareCanvas(FieldImage->Canvas(), Style);
}

TForm1::~TForm1() = default;

// Teams is built on Agents and the match gets its seats from Teams, so both steps have to be
// repeated together when Agents changes.
void TForm1::SeatAgents() {
  Teams = std::make_unique<InProcessTeams>(Agents);
  match_->Agents = Teams->Seats();
}

std::filesystem::path TForm1::BitmapFile(const std::string& name) const {
  return FileIn(FileIn(dir_, "BMP"), name);
}

int TForm1::OuterWidth() const {
  const int outer = frameGeometry().width();
  // Until the platform reports a frame, a standard 3-pixel border each side.
  return outer > width() ? outer : width() + 2 * 3;
}

void TForm1::DebugTimerTimer() {
  const MatchState& state = match_->World.State;
  if (!showsRecording_ && !Paused && state.Half < 3) {
    const int64_t ticks = TicksDue();
    for (int64_t k = 0; k < ticks; ++k) {
      if (MatchTick(*match_) != 0) ShowScore();
      if (Recording) Recording->Tick(*match_);
    }
  } else if (pacer_) {
    pacer_->Hold();  // a pause is not made up for afterwards
  }
  if (state.Half == 3) {
    if (Button2->text() != startCaption_) Button2->setText(startCaption_);
    Button2->setEnabled(false);
  }
  render::Surface& canvas = FieldImage->Canvas();
  canvas.Lock();
  DrawFrame();
  canvas.Unlock();
}

int64_t TForm1::TicksDue() {
  // GameSpeed ticks per event, or as many as the wall clock has made due.
  return pacer_ ? pacer_->Take(GameSpeed) : GameSpeed;
}

void TForm1::GoalCaptionTimerTimer() { GoalCaptionTimer.SetEnabled(false); }

void TForm1::Button1Click() {
  KickoffReset(*match_);
  if (Recording) Recording->Reset(*match_);
}

void TForm1::Button2Click() {
  Paused = !Paused;
  Button2->setText(Paused ? startCaption_ : Tr("Window", "Стоп"));
}

// Text that is no number, such as an edit just emptied, falls back to normal speed.
void TForm1::GameSpeedEditChange() { GameSpeed = StrToIntDef(GameSpeedEdit->text(), 1); }

void TForm1::HandControlChange() {
  // While typing, unreadable text gives -1, unlike the 0 used at construction.
  match_->Hand.HandNumber = StrToIntDef(HandControl->text(), -1);
}

void TForm1::FieldImageMouseMove(Qt::KeyboardModifiers, Qt::MouseButtons, int x, int y) {
  // The coordinates are pixels of the field view, with the origin at its top left corner.
  match_->Hand.MouseX = x;
  match_->Hand.MouseY = y;
}

}  // namespace vfoot::ui
