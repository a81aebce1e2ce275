// The window on a recording: seeking, stepping back and jumping between
// goals show exactly the recorded states, with the score caption as live;
// and the window's own recording streams while it plays.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>

#include "record/replay.h"
#include "sim/geometry.h"
#include "tests/record/fixture_match.h"
#include "tests/record/rewritten_recording.h"
#include "ui/mainform.h"
#include "ui/replay_panel.h"

namespace vfoot::uitest {
namespace {

using vfoot::testing::FixtureMatch;

class ReplayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto replay = std::make_unique<record::Replay>(FixtureMatch::Get().Recording());
    form = std::make_unique<ui::TForm1>(nullptr, FixtureMatch::Get().Dir(), record::MatchAt(*replay));
    panel = std::make_unique<ui::ReplayPanel>(*form, std::move(replay));
  }
  bool Shows(int64_t tick) { return form->CurrentMatch().World == expected.Seek(tick); }

  record::Replay expected{FixtureMatch::Get().Recording()};
  std::unique_ptr<ui::TForm1> form;
  std::unique_ptr<ui::ReplayPanel> panel;
};

TEST_F(ReplayWindow, SeekingAndSteppingShowTheRecordedStates) {
  EXPECT_EQ(form->height(), 553 + ui::ReplayRowHeight);
  EXPECT_FALSE(form->Button1->isEnabled());
  EXPECT_TRUE(Shows(0));
  // The steps run in order on one panel and build on each other: "back" expects 776 because the
  // seek before it left 777, and "forward" returns from 699 to 700.
  const struct {
    const char* Action;
    std::function<void()> Do;
    int64_t Tick;
  } steps[] = {
      {"seek", [&] { panel->SeekTo(777); }, 777},
      {"back", [&] { panel->StepBack(); }, 776},
      {"back over a keyframe", [&] { panel->SeekTo(700); panel->StepBack(); }, 699},
      {"forward", [&] { panel->StepForward(); }, 700},
      {"slider", [&] { panel->Position->setValue(1250); }, 1250},
      {"past the end", [&] { panel->SeekTo(99999); }, vfoot::testing::FixtureTicks},
      {"before the start", [&] { panel->SeekTo(0); panel->StepBack(); }, 0},
  };
  for (const auto& step : steps) {
    step.Do();
    EXPECT_EQ(panel->Tick(), step.Tick) << step.Action;
    // The slider must follow moves made by other means, just as setting it moves the panel.
    EXPECT_EQ(panel->Position->value(), step.Tick) << step.Action;
    EXPECT_TRUE(Shows(step.Tick)) << step.Action;
  }
}

// A jump to a goal shows the ball at the line, the tick before the goal's
// own tick, whose state is already the kickoff: one step on shows that.
TEST_F(ReplayWindow, GoalJumpsShowTheBallAtTheLineThenTheKickoff) {
  const auto& goals = expected.Goals();
  ASSERT_GE(goals.size(), 2u);
  panel->NextGoal();
  EXPECT_EQ(panel->Tick(), goals[0].Tick - 1);
  EXPECT_TRUE(Shows(goals[0].Tick - 1));
  const Match& shown = form->CurrentMatch();
  const GameObject& ball = shown.World.Bodies[0];
  // Within one step of the goal line.
  EXPECT_LE(shown.Model.Parameters.HalfLength - std::abs(ball.X), ball.Radius + Speed(ball.Vx, ball.Vy) * StepSeconds);
  EXPECT_EQ(form->Label1->text().toStdString(), "0:0");
  panel->StepForward();
  EXPECT_TRUE(Shows(goals[0].Tick));  // the kickoff
  EXPECT_EQ(form->Label1->text().toStdString(), "1:0");
  const struct {
    const char* What;
    std::function<void()> Do;
    int64_t Tick;
  } jumps[] = {
      {"from the kickoff on", [&] { panel->NextGoal(); }, goals[1].Tick - 1},
      {"back from after it", [&] { panel->SeekTo(goals[1].Tick + 10); panel->PreviousGoal(); }, goals[1].Tick - 1},
      {"back from its kickoff", [&] { panel->SeekTo(goals[1].Tick); panel->PreviousGoal(); }, goals[1].Tick - 1},
      {"back again", [&] { panel->PreviousGoal(); }, goals[0].Tick - 1},
      {"none before the first", [&] { panel->PreviousGoal(); }, goals[0].Tick - 1},
  };
  for (const auto& jump : jumps) {
    jump.Do();
    EXPECT_EQ(panel->Tick(), jump.Tick) << jump.What;
  }
  panel->SeekTo(0);
  EXPECT_EQ(form->Label1->text().toStdString(), "0:0");
}

// A click in the slider's groove goes to the tick under the pointer, not
// a page toward it.
TEST_F(ReplayWindow, AClickInTheGrooveGoesToTheClickedTick) {
  QSlider& slider = *panel->Position;
  for (const double along : {0.75, 0.2}) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    const QRect groove = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    const QPointF at(groove.left() + along * groove.width(), groove.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, at, slider.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, slider.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);
    // Within the few ticks one pixel of the groove spans.
    EXPECT_NEAR(static_cast<double>(panel->Tick()), along * vfoot::testing::FixtureTicks,
                0.02 * vfoot::testing::FixtureTicks)
        << along;
    EXPECT_TRUE(Shows(panel->Tick()));
  }
}

// The speeds multiply real time, one tick per 0.05 s of wall time, however
// the wall time falls into timer events.
TEST_F(ReplayWindow, PlaysAtTheChosenSpeedAndStopsAtTheEnd) {
  using std::chrono::milliseconds;
  panel->SetSpeed(2);  // x4
  panel->TogglePlay();
  EXPECT_TRUE(panel->Playing());
  for (int event = 0; event < 3; ++event) panel->PlayFor(milliseconds(50));
  EXPECT_EQ(panel->Tick(), 12);
  EXPECT_TRUE(Shows(12));
  panel->SetSpeed(0);  // x1: 10 ms events add up to a tick every fifth
  for (int event = 0; event < 9; ++event) panel->PlayFor(milliseconds(10));
  EXPECT_EQ(panel->Tick(), 13);
  panel->PlayFor(milliseconds(10));
  EXPECT_EQ(panel->Tick(), 14);
  panel->PlayAtRealTime(3);  // a factor of its own joins the list in order
  EXPECT_EQ(panel->SpeedSelect->currentText().toStdString(), "×3");
  EXPECT_EQ(panel->SpeedSelect->itemText(3).toStdString(), "×4");
  panel->PlayFor(milliseconds(100));
  EXPECT_EQ(panel->Tick(), 20);
  panel->SetSpeed(panel->SpeedSelect->count() - 1);  // the fastest
  while (panel->Playing()) panel->PlayTimer();
  EXPECT_EQ(panel->Tick(), vfoot::testing::FixtureTicks);
  EXPECT_EQ(panel->PlayButton->text().toStdString(), "Пуск");
}

// The keys act wherever the focus is in the window, except a list's own
// arrows; each key press sent to a widget as the window would get it.
TEST_F(ReplayWindow, KeysStepJumpAndPlayFromAnyControl) {
  const auto& goals = expected.Goals();
  ASSERT_GE(goals.size(), 2u);
  const auto press = [](QWidget* to, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
  };
  const struct {
    const char* What;
    QWidget* To;
    int Key;
    int64_t Tick;
  } keys[] = {
      {"a list's arrows choose in it", panel->SpeedSelect, Qt::Key_Down, 0},
      {"right on the form", form.get(), Qt::Key_Right, 1},
      {"right on a button", panel->BackButton, Qt::Key_Right, 2},
      {"left on the slider", panel->Position, Qt::Key_Left, 1},
      {"up: next goal", panel->PlayButton, Qt::Key_Up, goals[0].Tick - 1},
      {"page up: next goal", form.get(), Qt::Key_PageUp, goals[1].Tick - 1},
      {"down: previous goal", form.get(), Qt::Key_Down, goals[0].Tick - 1},
      {"end", form.get(), Qt::Key_End, vfoot::testing::FixtureTicks},
      {"home", form.get(), Qt::Key_Home, 0},
      {"right", form.get(), Qt::Key_Right, 1},
      {"a list keeps its arrows", panel->SpeedSelect, Qt::Key_Up, 1},
  };
  for (const auto& k : keys) {
    press(k.To, k.Key);
    EXPECT_EQ(panel->Tick(), k.Tick) << k.What;
  }
  EXPECT_TRUE(Shows(1));
  EXPECT_EQ(panel->SpeedSelect->currentIndex(), 0);  // down once, up once
  press(panel->ForwardButton, Qt::Key_Space);
  EXPECT_TRUE(panel->Playing());
  press(form.get(), Qt::Key_Space);
  EXPECT_FALSE(panel->Playing());
}

// The row says how far a cut recording plays (or one with a command forged
// under a checksum made to fit, found by the re-simulation), which team
// played without an agent and what faults the agents had; a whole recording
// of two agents without faults has nothing to say.
TEST(ReplayNotice, NamesACutRecordingATeamWithoutAgentAndAgentFaults) {
  namespace fs = std::filesystem;
  const vfoot::testing::ScratchFolder scratch;
  const fs::path fixture = FixtureMatch::Get().Recording();
  const std::string bytes = vfoot::testing::Slurp(fixture);
  scratch.Write("cut.vfr", bytes.substr(0, bytes.size() / 2));
  scratch.Write("forged.vfr", vfoot::testing::Rewritten(bytes, [](std::string& expanded, const auto& records) {
    const vfoot::testing::RecordSpan* batch = nullptr;
    expanded[vfoot::testing::TurnAt(expanded, records, 700, 2, &batch) + 7] ^= 1;
    vfoot::testing::Reseal(expanded, *batch);
  }));
  // A folder with team 1's library only.
  scratch.CopyFrom(FixtureMatch::Get().Dir(), {"arg.cfg", "TEAM1.cfg", "TEAM2.cfg", "Team1.dll"});
  const vfoot::testing::ProgramResult alone =
      vfoot::testing::RunProgram(scratch.path(), "'" VFOOT_RUNNER "' --in-process --ticks 40 --record alone.vfr");
  ASSERT_EQ(alone.status, 0) << alone.err;
  // Team 1 played by an agent that throws for robot 1 (and fails otherwise
  // for the others).
  const vfoot::testing::ProgramResult faulty = vfoot::testing::RunProgram(
      scratch.path(), "'" VFOOT_RUNNER "' --in-process --ticks 40 --record faulty.vfr --team1 " VFOOT_AGENT_FOLDERS
                      "/faulty/Team1.dll");
  ASSERT_EQ(faulty.status, 0) << faulty.err;
  const struct {
    const char* Name;
    fs::path File;
    std::vector<std::string> Says;  // empty: no notice
  } cases[] = {
      {"whole", fixture, {}},
      {"cut", scratch.path() / "cut.vfr", {"Запись повреждена или оборвана: показ до тика "}},
      {"forged", scratch.path() / "forged.vfr", {"Запись повреждена или оборвана: показ до тика 699"}},
      {"team 2 without agent", scratch.path() / "alone.vfr", {"Команда 2: нет агента (в записи нет его файла)"}},
      {"team 1 faulted", scratch.path() / "faulty.vfr",
       {"Команда 1: сбои агента — исключение 40 (первый на тике 1, робот 1)", "; Команда 2: нет агента"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto replay = std::make_unique<record::Replay>(c.File);
    const int64_t last = replay->LastTick();
    ui::TForm1 form(nullptr, FixtureMatch::Get().Dir(), record::MatchAt(*replay));
    ui::ReplayPanel panel(form, std::move(replay));
    if (c.Says.empty()) {
      EXPECT_EQ(panel.Notice, nullptr);
      EXPECT_EQ(form.height(), 553 + ui::ReplayRowHeight);
      continue;
    }
    ASSERT_NE(panel.Notice, nullptr);
    EXPECT_EQ(form.height(), 553 + ui::ReplayRowHeight + ui::NoticeLineHeight);
    const std::string notice = panel.Notice->toolTip().toStdString();
    for (const std::string& part : c.Says) EXPECT_NE(notice.find(part), std::string::npos) << notice;
    if (std::string(c.Name) == "cut") {
      EXPECT_LT(last, vfoot::testing::FixtureTicks);
      EXPECT_NE(notice.find("до тика " + std::to_string(last)), std::string::npos) << notice;
    }
  }
}

// Ended by SIGTERM (or Ctrl-C) while it plays, the window finishes its
// recording as when it is closed; killed outright, it leaves one of what it
// played, up to the last second.
TEST(WindowRecording, AWindowEndedBySignalLeavesARecordingOfWhatItPlayed) {
  const auto dir = FixtureMatch::Get().Dir();
  for (const char* signal : {"TERM", "KILL"}) {
    SCOPED_TRACE(signal);
    const std::string command = "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen timeout -s " + signal +
                                " 1.5 '" VFOOT_BINARY "' --record window.vfr >/dev/null 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), std::string(signal) == "TERM" ? 124 : 137);
    // A killed window's writing process puts the file in place a moment later.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(dir / "window.vfr"); ++wait) ::usleep(10000);
    record::Replay replay(dir / "window.vfr");
    EXPECT_GT(replay.LastTick(), 0);
    EXPECT_EQ(replay.Data().Complete, std::string(signal) == "TERM") << replay.Notice();
    EXPECT_EQ(replay.Verify().FirstDifference, -1);
    std::filesystem::remove(dir / "window.vfr");
  }
}

TEST(WindowRecording, AReplayThatCannotBeReadStopsTheStartWithItsReason) {
  const std::string command = "cd '" + FixtureMatch::Get().Dir().string() +
                              "' && QT_QPA_PLATFORM=offscreen timeout 20 '" VFOOT_BINARY
                              "' --replay missing.vfr >/dev/null 2>err.txt </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string err = vfoot::testing::Slurp(FixtureMatch::Get().Dir() / "err.txt");
  EXPECT_NE(err.find("vfoot: " + (FixtureMatch::Get().Dir() / "missing.vfr").string() + ": cannot open the recording\n"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace vfoot::uitest
