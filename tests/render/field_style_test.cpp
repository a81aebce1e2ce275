// The style a match's field is drawn with: the view's size and goal width,
// the sprites' half sizes, the text colours taken from the field bitmap,
// the centre markings painted once, bitmap names in any case.
#include <QPalette>
#include <filesystem>

#include "tests/render/field_fixture.h"

namespace vfoot::rendertest {

TEST_F(FieldTest, ViewAndSpritesAreSizedFromTheModel) {
  struct Case {
    const char* HalfLength;
    const char* Width;
    int ViewWidth, ViewHeight;
  };
  for (const Case& c : {Case{"250", "300", 500, 300}, Case{"150.7", "200.9", 301, 200}}) {
    SCOPED_TRACE(c.HalfLength);
    MatchSettings s;
    s.HalfLength = c.HalfLength;
    s.Width = c.Width;
    s.GoalWidth = "40";
    s.PerTeam = 1;
    Open(s);
    const render::FieldStyle& style = picture->Style();
    EXPECT_EQ(style.Width, c.ViewWidth);
    EXPECT_EQ(style.Height, c.ViewHeight);
    EXPECT_EQ(Draw().size(), QSize(c.ViewWidth, c.ViewHeight));
    EXPECT_DOUBLE_EQ(style.GoalWidth, 40.0);
  }
  Open();
  const render::FieldStyle& style = picture->Style();
  ASSERT_EQ(style.HalfSize.size(), 11u);
  EXPECT_EQ(style.HalfSize[0], 5);  // ball radius 4
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(style.HalfSize[static_cast<std::size_t>(i)], 8);  // robot radius 7
}

TEST_F(FieldTest, TextColoursComeFromPixelOneOneOfTheField) {
  struct Case {
    QColor Field;
    QColor Font;
  };
  const Case cases[] = {
      {QColor(100, 100, 150), Qt::white},  // 350: still white
      {QColor(117, 117, 117), Qt::black},  // 351
      {QColor(60, 140, 60), Qt::white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field.name().toStdString());
    QImage field(700, 400, QImage::Format_RGB32);
    field.fill(Qt::darkGray);
    field.setPixelColor(1, 1, c.Field);
    folder.WriteBitmap("field.bmp", field);
    Open();
    EXPECT_EQ(picture->Style().TextBackground, c.Field);
    EXPECT_EQ(picture->Style().TextColor, c.Font);
  }
}

TEST_F(FieldTest, CentreLineAndCircleArePaintedOnceIntoTheFieldBitmap) {
  QImage plain(700, 400, QImage::Format_RGB32);
  plain.fill(QColor(0, 100, 0));
  folder.WriteBitmap("field.bmp", plain);
  Open();  // goal width 100: the circle has diameter 100
  const QColor menu = QPalette().color(QPalette::Active, QPalette::Window);
  const render::Bitmap& field = picture->Style().Field;
  // The 8-pixel centre line at x = 350, top to bottom.
  for (int y : {0, 100, 399}) {
    for (int x : {347, 350, 353}) EXPECT_EQ(field.Pixel(x, y), menu) << x << "," << y;
    EXPECT_EQ(field.Pixel(340, y), QColor(0, 100, 0));
  }
  // The circle through (300, 200) and (350, 150), centred on the field.
  EXPECT_EQ(field.Pixel(300, 200), menu);
  EXPECT_EQ(field.Pixel(399, 200), menu);
  EXPECT_EQ(field.Pixel(320, 200), QColor(0, 100, 0));  // inside the ring
  EXPECT_EQ(field.Pixel(290, 200), QColor(0, 100, 0));  // outside it

  // The markings are part of every frame, and frames do not repaint them.
  EXPECT_EQ(Pixel(300, 200), menu);
  EXPECT_EQ(Pixel(1, 1), QColor(0, 100, 0));
}

TEST_F(FieldTest, BitmapNamesAreFoundWhateverTheirCase) {
  std::filesystem::rename(folder.Dir() / "BMP", folder.Dir() / "bmp");
  std::filesystem::rename(folder.Dir() / "bmp" / "field.bmp", folder.Dir() / "bmp" / "FIELD.BMP");
  std::filesystem::rename(folder.Dir() / "bmp" / "R7Red.bmp", folder.Dir() / "bmp" / "r7red.bmp");
  EXPECT_NO_THROW(Open());
}

}  // namespace vfoot::rendertest
