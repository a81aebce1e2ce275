// The window on a recording: seeking, stepping back and jumping between
// goals show exactly the recorded states, with the score caption as live;
// and the window's own recording streams while it plays.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <sys/wait.h>

#include <cstdlib>

#include "record/replay.h"
#include "tests/record/fixture_match.h"
#include "ui/frame_picture.h"
#include "ui/mainform.h"
#include "ui/replay_panel.h"

namespace vfoot::uitest {
namespace {

using vfoot::testing::FixtureMatch;

class ReplayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto replay = std::make_unique<record::Replay>(FixtureMatch::Get().Recording());
    form = std::make_unique<ui::TForm1>(nullptr, FixtureMatch::Get().Dir(), ui::CopyForView(replay->Engine()));
    panel = std::make_unique<ui::ReplayPanel>(*form, std::move(replay));
  }
  bool Shows(int64_t tick) { return static_cast<const World&>(form->CurrentMatch()) == expected.Seek(tick); }

  record::Replay expected{FixtureMatch::Get().Recording()};
  std::unique_ptr<ui::TForm1> form;
  std::unique_ptr<ui::ReplayPanel> panel;
};

TEST_F(ReplayWindow, SeekingAndSteppingShowTheRecordedStates) {
  EXPECT_EQ(form->height(), 553 + ui::ReplayRowHeight);
  EXPECT_FALSE(form->Button1->isEnabled());
  EXPECT_TRUE(Shows(0));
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
    EXPECT_EQ(panel->Position->value(), step.Tick) << step.Action;
    EXPECT_TRUE(Shows(step.Tick)) << step.Action;
  }
}

TEST_F(ReplayWindow, GoalJumpsLandOnTheGoalsWithTheirScore) {
  const auto& goals = expected.Goals();
  ASSERT_GE(goals.size(), 2u);
  panel->NextGoal();
  EXPECT_EQ(panel->Tick(), goals[0].Tick);
  EXPECT_EQ(form->Label1->text().toStdString(), "1:0");
  panel->NextGoal();
  EXPECT_EQ(panel->Tick(), goals[1].Tick);
  EXPECT_TRUE(Shows(goals[1].Tick));
  panel->SeekTo(goals[1].Tick + 10);
  panel->PreviousGoal();
  EXPECT_EQ(panel->Tick(), goals[1].Tick);
  panel->PreviousGoal();
  EXPECT_EQ(panel->Tick(), goals[0].Tick);
  panel->PreviousGoal();  // none before the first
  EXPECT_EQ(panel->Tick(), goals[0].Tick);
  panel->SeekTo(0);
  EXPECT_EQ(form->Label1->text().toStdString(), "0:0");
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
      {"up: next goal", panel->PlayButton, Qt::Key_Up, goals[0].Tick},
      {"page up: next goal", form.get(), Qt::Key_PageUp, goals[1].Tick},
      {"down: previous goal", form.get(), Qt::Key_Down, goals[0].Tick},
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

// Killed while it plays, the window leaves a recording of what it played.
TEST(WindowRecording, AKilledWindowLeavesARecordingUpToItsLastKeyframe) {
  const auto dir = FixtureMatch::Get().Dir();
  const std::string command = "cd '" + dir.string() +
                              "' && QT_QPA_PLATFORM=offscreen timeout 1.5 '" VFOOT_BINARY
                              "' --record window.vfr >/dev/null 2>&1 </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 124);
  record::Replay replay(dir / "window.vfr");
  EXPECT_GT(replay.LastTick(), 0);
  EXPECT_NE(replay.Data().Damage.find("ends early"), std::string::npos);
  EXPECT_EQ(replay.Verify().FirstDifference, -1);
}

TEST(WindowRecording, AReplayThatCannotBeReadStopsTheStartWithItsReason) {
  const std::string command = "cd '" + FixtureMatch::Get().Dir().string() +
                              "' && QT_QPA_PLATFORM=offscreen timeout 20 '" VFOOT_BINARY
                              "' --replay missing.vfr >/dev/null 2>err.txt </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string err = vfoot::testing::Slurp(FixtureMatch::Get().Dir() / "err.txt");
  EXPECT_NE(err.find("vfoot: missing.vfr: cannot open the recording\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace vfoot::uitest
