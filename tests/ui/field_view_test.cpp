// DrawFrame checked on the pixels of the view: goal posts, sprite corners,
// heading lines, team colours and the three text modes; and the clock.
#include <numbers>
#include <string>

#include "tests/ui/window_fixture.h"
#include "ui/clock_caption.h"
#include "ui/surface.h"

namespace vfoot::uitest {

namespace {

const QColor FieldGreen(0, 90, 0);
const QColor Red(200, 0, 0);
const QColor Blue(0, 0, 200);

// A plain field and one-colour sprites, so that every pixel tells where it
// came from.
void UsePlainBitmaps(MatchFolder& folder, int width, int height) {
  QImage field(width, height, QImage::Format_RGB32);
  field.fill(FieldGreen);
  folder.WriteBitmap("field.bmp", field);
  folder.WriteBitmap("Ball3.bmp", SolidSprite(9, 9, Qt::white));
  for (int r = 4; r <= 7; ++r) {
    folder.WriteBitmap("R" + std::to_string(r) + "Red.bmp", SolidSprite(2 * r + 3, 2 * r + 3, Red));
    folder.WriteBitmap("R" + std::to_string(r) + "Blue.bmp", SolidSprite(2 * r + 3, 2 * r + 3, Blue));
  }
}

// 250 x 300 half field (view 500 x 300), goal width 40; robots far from
// the middle unless a test moves them.
MatchSettings SmallField() {
  MatchSettings s;
  s.HalfLength = "250";
  s.Width = "300";
  s.GoalWidth = "40";
  s.PerTeam = 1;
  return s;
}

}  // namespace

TEST_F(WindowTest, GoalBitmapsStandJustOutsideBothMouths) {
  // The holders' 10 x 12 place the posts, whatever size the files have.
  for (const int fileHeight : {12, 16}) {
    SCOPED_TRACE(fileHeight);
    UsePlainBitmaps(folder, 500, 300);
    folder.WriteBitmap("gates_l.bmp", SolidSprite(10, fileHeight, Qt::yellow));
    folder.WriteBitmap("gates_r.bmp", SolidSprite(10, fileHeight, Qt::cyan));
    auto form = Open(SmallField());
    form->DrawFrame();
    // h = 150, g = 40: upper posts from y 118, lower ones from y 170.
    for (const int top : {118, 170}) {
      EXPECT_EQ(ViewPixel(*form, 0, top), QColor(Qt::yellow));
      EXPECT_EQ(ViewPixel(*form, 9, top), QColor(Qt::yellow));
      EXPECT_EQ(ViewPixel(*form, 10, top), FieldGreen);
      EXPECT_EQ(ViewPixel(*form, 0, top - 1), FieldGreen);
      EXPECT_EQ(ViewPixel(*form, 1, top + fileHeight - 1), QColor(Qt::yellow));
      EXPECT_EQ(ViewPixel(*form, 0, top + fileHeight - 1), FieldGreen);  // the key pixel
      EXPECT_EQ(ViewPixel(*form, 490, top), QColor(Qt::cyan));
      EXPECT_EQ(ViewPixel(*form, 499, top), QColor(Qt::cyan));
      EXPECT_EQ(ViewPixel(*form, 489, top), FieldGreen);
    }
  }
}

// Sprites are drawn with their corner (r + 1) up and left of the centre.
TEST_F(WindowTest, SpritesSitOnTheirBodiesCentres) {
  struct Case {
    const char* BallRadius;
    int BallCorner;
  };
  for (const Case c : {Case{"3", 4}, Case{"4", 5}, Case{"4.9", 5}}) {
    SCOPED_TRACE(c.BallRadius);
    UsePlainBitmaps(folder, 500, 300);
    MatchSettings s = SmallField();
    s.BallRadius = c.BallRadius;
    s.RobotRadius = "5";
    auto form = Open(s);
    PlaceBody(*form, 0, -150, 150, 0);                     // view (100, 150)
    PlaceBody(*form, 1, -100, 100, std::numbers::pi / 2);  // view (150, 200), line upwards
    form->DrawFrame();
    const int corner = 100 - c.BallCorner;
    const int top = 150 - c.BallCorner;
    EXPECT_EQ(ViewPixel(*form, corner, top), QColor(Qt::white));
    EXPECT_EQ(ViewPixel(*form, corner + 8, top + 7), QColor(Qt::white));
    EXPECT_EQ(ViewPixel(*form, corner - 1, top), FieldGreen);
    EXPECT_EQ(ViewPixel(*form, corner, top - 1), FieldGreen);
    EXPECT_EQ(ViewPixel(*form, corner, top + 8), FieldGreen);  // the key pixel
    // Robot radius 5: a 13 x 13 sprite from (144, 194).
    EXPECT_EQ(ViewPixel(*form, 144 + 12, 194 + 12), Red);
    EXPECT_EQ(ViewPixel(*form, 143, 200), FieldGreen);
  }
}

TEST_F(WindowTest, HeadingLineRunsFromOnePixelUpLeftOfTheCentre) {
  UsePlainBitmaps(folder, 500, 300);
  struct Case {
    double Heading;
    int Dx;
    int Dy;
  };
  for (const Case c : {Case{std::numbers::pi / 2, 0, -1}, Case{0.0, 1, 0}}) {
    SCOPED_TRACE(c.Heading);
    auto form = Open(SmallField());
    PlaceBody(*form, 1, -100, 150, c.Heading);  // view (150, 150), radius 7: s = 8
    PlaceBody(*form, 0, -200, 50, 0);
    form->DrawFrame();
    const QColor black(Qt::black);
    for (int k = 0; k <= 7; ++k) {
      EXPECT_EQ(ViewPixel(*form, 149 + k * c.Dx, 149 + k * c.Dy), black) << k;
    }
    EXPECT_NE(ViewPixel(*form, 149 + 8 * c.Dx, 149 + 8 * c.Dy), black);  // seven pixels long
    EXPECT_EQ(ViewPixel(*form, 149 - 2 * c.Dx, 149 - 2 * c.Dy), Red);    // nothing backwards
    EXPECT_EQ(ViewPixel(*form, 149 + c.Dy, 149 + c.Dx), Red);            // one pixel wide
  }
}

TEST_F(WindowTest, FirstHalfOfTheNumbersIsRedTheSecondBlue) {
  for (const int perTeam : {3, 5}) {
    SCOPED_TRACE(perTeam);
    UsePlainBitmaps(folder, 700, 400);
    MatchSettings s;
    s.PerTeam = perTeam;
    auto form = Open(s);
    form->DrawFrame();
    const Match& match = form->CurrentMatch();
    for (int i = 1; i <= 2 * perTeam; ++i) {
      const GameObject& robot = match.World.Bodies[i];
      const int x = static_cast<int>(350 + robot.X);
      const int y = static_cast<int>(400 - robot.Y);
      EXPECT_EQ(ViewPixel(*form, x + 3, y + 3), i <= perTeam ? Red : Blue) << "robot " << i;
    }
  }
}

class TextModeTest : public WindowTest {
 protected:
  // The view's pixels at (x, y) are exactly `text` as the view writes it.
  static void ExpectTextAt(ui::TForm1& form, int x, int y, std::string_view text) {
    ui::Surface& canvas = form.FieldImage->Canvas();
    QImage expected(120, 40, QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    {
      ui::Surface reference(expected);
      reference.SetFont(canvas.Font());
      reference.SetBrushColor(canvas.BrushColor());
      reference.SetFontColor(canvas.FontColor());
      reference.TextOut(0, 0, text);
    }
    int width = 0;
    while (width < expected.width() && expected.pixelColor(width, 0) != QColor(Qt::magenta)) ++width;
    const int height = QFontMetrics(canvas.Font()).height();
    ASSERT_GT(width, 0);
    EXPECT_EQ(form.FieldImage->Picture().copy(x, y, width, height), expected.copy(0, 0, width, height))
        << "text \"" << std::string(text) << "\" at " << x << "," << y;
  }
  // No text at (x, y): the pixels there are those of the text-free frame.
  static void ExpectNoTextAt(ui::TForm1& form, const QImage& withoutText, int x, int y) {
    EXPECT_EQ(form.FieldImage->Picture().copy(x, y, 30, 12), withoutText.copy(x, y, 30, 12));
  }
};

TEST_F(TextModeTest, RobotNumbersAndLabelsAreWrittenAtTheBodiesCentres) {
  auto form = Open();
  const Match& match = form->CurrentMatch();
  auto viewX = [&](int i) { return static_cast<int>(350 + match.World.Bodies[i].X); };
  auto viewY = [&](int i) { return static_cast<int>(400 - match.World.Bodies[i].Y); };

  form->DrawFrame();
  const QImage withoutText = form->FieldImage->Picture().copy();

  form->ShowModeSelect->setCurrentIndex(1);
  form->DrawFrame();
  ExpectNoTextAt(*form, withoutText, viewX(0), viewY(0));  // the ball has no number
  for (int i = 1; i <= 10; ++i) ExpectTextAt(*form, viewX(i), viewY(i), std::to_string(i));

  form->ShowModeSelect->setCurrentIndex(2);
  form->DrawFrame();
  ExpectTextAt(*form, viewX(0), viewY(0), "Ball ");
  for (int i = 1; i <= 10; ++i) ExpectTextAt(*form, viewX(i), viewY(i), "Robot");

  // A label an agent wrote is shown as the block holds it.
  std::memcpy(form->CurrentMatch().World.Bodies[4].Label, "Kick!", 5);
  FillSnapshot(form->CurrentMatch().Snapshot, form->CurrentMatch().Model, form->CurrentMatch().World);
  form->DrawFrame();
  ExpectTextAt(*form, viewX(4), viewY(4), "Kick!");

  form->ShowModeSelect->setCurrentIndex(0);
  form->DrawFrame();
  EXPECT_EQ(form->FieldImage->Picture(), withoutText);
}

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

}  // namespace vfoot::uitest
