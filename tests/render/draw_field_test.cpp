// DrawField checked on the pixels of the view: goal posts, sprite corners,
// heading lines, team colours and the three text modes.
#include <QFontMetrics>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>

#include "tests/render/field_fixture.h"

namespace vfoot::rendertest {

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

TEST_F(FieldTest, GoalBitmapsStandJustOutsideBothMouths) {
  // Placed as 10 x 12 pictures, whatever size the files have.
  for (const int fileHeight : {12, 16}) {
    SCOPED_TRACE(fileHeight);
    UsePlainBitmaps(folder, 500, 300);
    folder.WriteBitmap("gates_l.bmp", SolidSprite(10, fileHeight, Qt::yellow));
    folder.WriteBitmap("gates_r.bmp", SolidSprite(10, fileHeight, Qt::cyan));
    Open(SmallField());
    // h = 150, g = 40: upper posts from y 118, lower ones from y 170.
    for (const int top : {118, 170}) {
      EXPECT_EQ(Pixel(0, top), QColor(Qt::yellow));
      EXPECT_EQ(Pixel(9, top), QColor(Qt::yellow));
      EXPECT_EQ(Pixel(10, top), FieldGreen);
      EXPECT_EQ(Pixel(0, top - 1), FieldGreen);
      EXPECT_EQ(Pixel(1, top + fileHeight - 1), QColor(Qt::yellow));
      EXPECT_EQ(Pixel(0, top + fileHeight - 1), FieldGreen);  // the key pixel
      EXPECT_EQ(Pixel(490, top), QColor(Qt::cyan));
      EXPECT_EQ(Pixel(499, top), QColor(Qt::cyan));
      EXPECT_EQ(Pixel(489, top), FieldGreen);
    }
  }
}

// Sprites are drawn with their corner (r + 1) up and left of the centre.
TEST_F(FieldTest, SpritesSitOnTheirBodiesCentres) {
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
    Open(s);
    PlaceBody(0, -150, 150, 0);                     // view (100, 150)
    PlaceBody(1, -100, 100, std::numbers::pi / 2);  // view (150, 200), line upwards
    const int corner = 100 - c.BallCorner;
    const int top = 150 - c.BallCorner;
    EXPECT_EQ(Pixel(corner, top), QColor(Qt::white));
    EXPECT_EQ(Pixel(corner + 8, top + 7), QColor(Qt::white));
    EXPECT_EQ(Pixel(corner - 1, top), FieldGreen);
    EXPECT_EQ(Pixel(corner, top - 1), FieldGreen);
    EXPECT_EQ(Pixel(corner, top + 8), FieldGreen);  // the key pixel
    // Robot radius 5: a 13 x 13 sprite from (144, 194).
    EXPECT_EQ(Pixel(144 + 12, 194 + 12), Red);
    EXPECT_EQ(Pixel(143, 200), FieldGreen);
  }
}

TEST_F(FieldTest, HeadingLineRunsFromOnePixelUpLeftOfTheCentre) {
  UsePlainBitmaps(folder, 500, 300);
  struct Case {
    double Heading;
    int Dx;
    int Dy;
  };
  for (const Case c : {Case{std::numbers::pi / 2, 0, -1}, Case{0.0, 1, 0}}) {
    SCOPED_TRACE(c.Heading);
    Open(SmallField());
    PlaceBody(1, -100, 150, c.Heading);  // view (150, 150), radius 7: s = 8
    PlaceBody(0, -200, 50, 0);
    Draw();
    const QColor black(Qt::black);
    for (int k = 0; k <= 7; ++k) EXPECT_EQ(Pixel(149 + k * c.Dx, 149 + k * c.Dy), black) << k;
    EXPECT_NE(Pixel(149 + 8 * c.Dx, 149 + 8 * c.Dy), black);  // seven pixels long
    EXPECT_EQ(Pixel(149 - 2 * c.Dx, 149 - 2 * c.Dy), Red);    // nothing backwards
    EXPECT_EQ(Pixel(149 + c.Dy, 149 + c.Dx), Red);            // one pixel wide
  }
}

TEST_F(FieldTest, FirstHalfOfTheNumbersIsRedTheSecondBlue) {
  for (const int perTeam : {3, 5}) {
    SCOPED_TRACE(perTeam);
    UsePlainBitmaps(folder, 700, 400);
    MatchSettings s;
    s.PerTeam = perTeam;
    Open(s);
    for (int i = 1; i <= 2 * perTeam; ++i) {
      const GameObject& robot = state.Bodies[static_cast<std::size_t>(i)];
      const int x = static_cast<int>(350 + robot.X);
      const int y = static_cast<int>(400 - robot.Y);
      EXPECT_EQ(Pixel(x + 3, y + 3), i <= perTeam ? Red : Blue) << "robot " << i;
    }
  }
}

class TextModeTest : public FieldTest {
 protected:
  // The view's pixels at (x, y) are exactly `text` as the view writes it.
  void ExpectTextAt(const QImage& view, int x, int y, std::string_view text) {
    const render::FieldStyle& style = picture->Style();
    QImage expected(120, 40, QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    {
      render::Surface reference(expected);
      render::PrepareCanvas(reference, style);
      reference.TextOut(0, 0, text);
    }
    int width = 0;
    while (width < expected.width() && expected.pixelColor(width, 0) != QColor(Qt::magenta)) ++width;
    const int height = QFontMetrics(style.Font).height();
    ASSERT_GT(width, 0);
    EXPECT_EQ(view.copy(x, y, width, height), expected.copy(0, 0, width, height))
        << "text \"" << std::string(text) << "\" at " << x << "," << y;
  }
  // The view of `state` with label mode `labels`, drawn on a fresh picture.
  QImage DrawnWith(int labels) {
    return render::FieldPicture(folder.Dir(), model, labels).Draw(state).copy();
  }
};

TEST_F(TextModeTest, RobotNumbersAndLabelsAreWrittenAtTheBodiesCentres) {
  Open();
  auto viewX = [&](int i) { return static_cast<int>(350 + state.Bodies[static_cast<std::size_t>(i)].X); };
  auto viewY = [&](int i) { return static_cast<int>(400 - state.Bodies[static_cast<std::size_t>(i)].Y); };
  const QImage withoutText = DrawnWith(render::NoText);

  const QImage numbers = DrawnWith(render::RobotNumbers);
  EXPECT_EQ(numbers.copy(viewX(0), viewY(0), 30, 12), withoutText.copy(viewX(0), viewY(0), 30, 12))
      << "the ball has no number";
  for (int i = 1; i <= 10; ++i) ExpectTextAt(numbers, viewX(i), viewY(i), std::to_string(i));

  // A label an agent wrote is shown as the state holds it.
  std::memcpy(state.Bodies[4].Label, "Kick!", 5);
  const QImage labels = DrawnWith(render::BodyLabels);
  ExpectTextAt(labels, viewX(0), viewY(0), "Ball ");
  for (int i = 1; i <= 10; ++i) ExpectTextAt(labels, viewX(i), viewY(i), i == 4 ? "Kick!" : "Robot");
}

}  // namespace vfoot::rendertest
