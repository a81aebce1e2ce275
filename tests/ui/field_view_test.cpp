// The clock under the field view, and the view the window draws.
#include <string>

#include "tests/ui/window_fixture.h"
#include "ui/clock_caption.h"
#include "render/field_picture.h"

namespace vfoot::uitest {

TEST(ClockCaptionTest, ReadsMinutesPaddedSecondsAndTheHalf) {
  struct Case {
    int16_t Minutes, Seconds, Half;
    const char* Caption;
  };
  const Case cases[] = {{0, 5, 1, "0:05 (1)"}, {0, 10, 1, "0:10 (1)"}, {62, 5, 1, "62:05 (1)"},
                        {12, 40, 2, "12:40 (2)"}, {0, 0, 1, "0:00 (1)"}, {7, 59, 2, "7:59 (2)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui::ClockCaption(c.Minutes, c.Seconds, c.Half), QString::fromUtf8(c.Caption));
  }
  EXPECT_EQ(ui::ClockCaption(45, 3, 3), QStringLiteral("КОНЕЦ ИГРЫ"));
  EXPECT_EQ(ui::ScoreCaption(2, 1), QStringLiteral("2:1"));
}

TEST_F(WindowTest, ClockShowsTheMatchTimeAfterEveryEvent) {
  MatchSettings s;
  s.HalfDuration = 0;  // halves never end
  auto form = Open(s);
  MatchState& state = form->CurrentMatch().World.State;
  state.Clock = 3724.99;  // one tick later: 3725 s of the half
  form->DebugTimerTimer();
  EXPECT_EQ(form->Label4->text(), QStringLiteral("62:05 (1)"));
  EXPECT_EQ(form->Label4->size(), form->Label4->sizeHint());
  EXPECT_EQ(form->Label4->pos(), QPoint(254, 486));

  state.Half = 3;
  form->DrawFrame();
  EXPECT_EQ(form->Label4->text(), QStringLiteral("КОНЕЦ ИГРЫ"));
}

// The window's view and a picture drawn without a window show the same
// pixels, in every text mode.
TEST_F(WindowTest, TheViewIsThePictureOfTheState) {
  auto form = Open();
  for (int event = 0; event < 40; ++event) form->DebugTimerTimer();
  const Match& match = form->CurrentMatch();
  for (const int labels : {render::NoText, render::RobotNumbers, render::BodyLabels}) {
    SCOPED_TRACE(labels);
    form->ShowModeSelect->setCurrentIndex(labels);
    form->DrawFrame();
    render::FieldPicture picture(folder.Dir(), match.Model, labels);
    EXPECT_EQ(form->FieldImage->Picture(), picture.Draw(match.World));
  }
}

}  // namespace vfoot::uitest
