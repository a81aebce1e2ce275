// The timer event and the operator controls: ticks per event, the Running /
// Paused / Over states, reset, the edits' fallbacks, the pointer, the score.
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>

#include <filesystem>
#include <vector>

#include "protocol/snapshot.h"
#include "record/recorder.h"
#include "record/replay.h"
#include "tests/ui/window_fixture.h"

namespace vfoot::uitest {

namespace {

constexpr double Step = 0.05;

}  // namespace

TEST_F(WindowTest, GameSpeedEditSetsTheTicksPerEvent) {
  struct Case {
    const char* Text;
    int32_t GameSpeed;
  };
  const Case cases[] = {{"5", 5}, {"0", 0}, {"-3", -3}, {"", 1}, {"-", 1}, {"2x", 1}, {"+4", 4},
                        {"99999999999", 1}};
  auto form = Open();
  Match& match = form->CurrentMatch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    form->GameSpeedEdit->setText(QString::fromLatin1(c.Text));
    EXPECT_EQ(form->GameSpeed, c.GameSpeed);
    const double before = match.World.State.Clock;
    form->DebugTimerTimer();
    const int ticks = c.GameSpeed > 0 ? c.GameSpeed : 0;
    EXPECT_NEAR(match.World.State.Clock - before, ticks * Step, 1e-9);
    EXPECT_EQ(form->Button2->text(), QStringLiteral("Стоп"));
  }
}

TEST_F(WindowTest, EventWithoutTicksStillRedrawsTheView) {
  auto form = Open();
  form->GameSpeedEdit->setText("0");
  form->FieldImage->Canvas().Draw(0, 0, form->Style.LeftGoal);  // scribble over the view
  const QImage scribbled = form->FieldImage->Picture().copy();
  form->DebugTimerTimer();
  EXPECT_NE(form->FieldImage->Picture(), scribbled);
  EXPECT_EQ(form->Label4->text(), QStringLiteral("0:00 (1)"));
}

TEST_F(WindowTest, HandControlSelectsTheHandSteeredRobot) {
  struct Case {
    const char* Text;
    int32_t HandNumber;
  };
  const Case cases[] = {{"3", 3}, {"", -1}, {"x", -1}, {"-1", -1}, {"10", 10}, {"0", 0}};
  auto form = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    form->HandControl->setText(QString::fromLatin1(c.Text));
    EXPECT_EQ(form->CurrentMatch().Hand.HandNumber, c.HandNumber);
  }
}

TEST_F(WindowTest, PointerMovesOverTheViewFeedHandControl) {
  auto form = Open();
  EXPECT_EQ(form->CurrentMatch().Hand.MouseX, 0.0);
  QMouseEvent move(QEvent::MouseMove, QPointF(123, 45), QPointF(123, 45), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier, QPointingDevice::primaryPointingDevice());
  QApplication::sendEvent(form->FieldImage, &move);
  EXPECT_EQ(form->CurrentMatch().Hand.MouseX, 123.0);
  EXPECT_EQ(form->CurrentMatch().Hand.MouseY, 45.0);
}

TEST_F(WindowTest, Button2TogglesBetweenRunningAndPaused) {
  auto form = Open();
  MatchState& state = form->CurrentMatch().World.State;
  form->Button2->click();
  EXPECT_TRUE(form->Paused);
  EXPECT_EQ(form->Button2->text(), QStringLiteral("Пуск"));
  form->DebugTimerTimer();
  EXPECT_EQ(state.Clock, 0.0);  // no tick while paused
  EXPECT_TRUE(form->Button2->isEnabled());

  form->Button2->click();
  EXPECT_FALSE(form->Paused);
  EXPECT_EQ(form->Button2->text(), QStringLiteral("Стоп"));
  form->DebugTimerTimer();
  EXPECT_NEAR(state.Clock, Step, 1e-12);
}

TEST_F(WindowTest, Button1PutsTheKickoffBackAndKeepsTheMatchState) {
  auto form = Open();
  Match& match = form->CurrentMatch();
  const double startX = match.World.Bodies[3].X;
  for (int event = 0; event < 3; ++event) form->DebugTimerTimer();
  match.World.Bodies[3].X += 40;
  match.World.State.StallCounter = 17;
  match.World.State.GoalsLeft = 2;
  form->Button2->click();  // paused: the reset still applies
  const double clock = match.World.State.Clock;

  form->Button1->click();
  EXPECT_EQ(match.World.Bodies[3].X, startX);
  EXPECT_EQ(match.World.State.StallCounter, 0);
  EXPECT_EQ(match.World.State.GoalsLeft, 2);
  EXPECT_EQ(match.World.State.Clock, clock);
  EXPECT_TRUE(form->Paused);
  EXPECT_TRUE(form->Button1->isEnabled());
  // Shown at once, though no tick is played while paused.
  EXPECT_EQ(SnapshotX(match.Snapshot, 3), startX);
}

// Pausing is the window's own: a recording made across a pause, a reset
// while paused and a close while paused replays as played.
TEST_F(WindowTest, ARecordingAcrossAPauseVerifies) {
  auto form = Open();
  const std::filesystem::path file = folder.Dir() / "paused.vfr";
  {
    record::Recorder recorder(file, folder.Dir(), form->CurrentMatch(), {});
    form->Recording = &recorder;
    form->GameSpeedEdit->setText("30");
    for (int event = 0; event < 4; ++event) form->DebugTimerTimer();
    form->Button2->click();
    form->Button1->click();
    form->DebugTimerTimer();
    form->Button2->click();
    for (int event = 0; event < 3; ++event) form->DebugTimerTimer();
    form->Button2->click();
    form->Recording = nullptr;
    recorder.Finish(form->CurrentMatch());
  }
  record::Replay replay(file);
  EXPECT_EQ(replay.Data().Resets, (std::vector<int64_t>{120}));
  const record::VerifyResult check = replay.Verify();
  EXPECT_TRUE(check.Identical) << check.Message;
}

// Half length 10 s, second half at 9.88 s: the third of five ticks ends the
// match; the last two still run, then the window shows the end.
TEST_F(WindowTest, MatchEndingInTheThirdOfFiveTicksFinishesTheEvent) {
  MatchSettings settings;
  settings.HalfDuration = 10;
  auto form = Open(settings);
  MatchState& state = form->CurrentMatch().World.State;
  form->GameSpeedEdit->setText("5");
  state.Half = 2;
  state.Clock = 9.88;

  form->DebugTimerTimer();
  EXPECT_EQ(state.Half, 3);
  EXPECT_NEAR(state.Clock, 2 * Step, 1e-9);  // ticks 4 and 5 after the restart
  EXPECT_EQ(form->Button2->text(), QStringLiteral("Пуск"));
  EXPECT_FALSE(form->Button2->isEnabled());
  EXPECT_EQ(form->Label4->text(), QStringLiteral("КОНЕЦ ИГРЫ"));

  const double clock = state.Clock;
  form->DebugTimerTimer();
  EXPECT_EQ(state.Clock, clock);  // Over: no tick any more
  EXPECT_FALSE(form->Button2->isEnabled());
  form->Button1->click();  // reset still works, nothing moves afterwards
  EXPECT_EQ(form->Label4->text(), QStringLiteral("КОНЕЦ ИГРЫ"));
}

namespace {

// An agent that notes the score caption each time robot 1 is asked.
ui::TForm1* watched = nullptr;
std::vector<QString> scoreSeenByAgent;
void ScoreWatcher(void*, int32_t number, double*, double*) {
  if (number == 1) scoreSeenByAgent.push_back(watched->Label1->text());
}

}  // namespace

TEST_F(WindowTest, GoalUpdatesTheScoreBeforeTheNextTickOfTheSameEvent) {
  MatchSettings settings;
  settings.MaxSpeed = "1000";
  auto form = Open(settings);
  Match& match = form->CurrentMatch();
  watched = form.get();
  scoreSeenByAgent.clear();
  form->Agents.Teams[0].Entry = &ScoreWatcher;
  form->SeatAgents();

  // The ball just short of the right goal line in the mouth, driven into it.
  GameObject& ball = match.World.Bodies[0];
  ball.X = match.Model.Parameters.HalfLength - ball.Radius - 1;
  ball.Y = match.Model.Parameters.Width / 2;
  ball.Vx = 200;
  ball.Vy = 0;
  FillSnapshot(match.Snapshot, match.Model, match.World);
  form->GameSpeedEdit->setText("2");
  form->DebugTimerTimer();

  EXPECT_EQ(match.World.State.GoalsRight, 1);
  ASSERT_EQ(scoreSeenByAgent.size(), 2u);
  EXPECT_EQ(scoreSeenByAgent[0], QStringLiteral("0:0"));
  EXPECT_EQ(scoreSeenByAgent[1], QStringLiteral("1:0"));  // the second tick sees the new score
  EXPECT_TRUE(form->GoalCaptionTimer.Enabled());
  form->GoalCaptionTimerTimer();
  EXPECT_FALSE(form->GoalCaptionTimer.Enabled());
  EXPECT_EQ(form->Label1->text(), QStringLiteral("1:0"));
  EXPECT_EQ(form->Label1->size(), form->Label1->sizeHint());
  watched = nullptr;
}

}  // namespace vfoot::uitest
