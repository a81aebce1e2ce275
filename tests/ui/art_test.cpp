// The committed bitmaps keep the shapes the view relies on: sizes, the key
// colour in the bottom-left pixel of every keyed picture, opaque bodies round
// the sprite centres, team colours, and a grass pixel (1, 1) under white text.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

namespace vfoot::uitest {

namespace {

QImage Committed(const std::string& name) {
  return QImage(QString::fromStdString(std::string(VFOOT_BMP_DIR) + "/" + name));
}

}  // namespace

TEST(ArtTest, KeyedPicturesHaveTheirSizesKeysAndOpaqueCentres) {
  struct Case {
    std::string Name;
    int Size;    // square sprites; 0 for the goal posts (10 x 12)
    int Centre;  // r + 1 for sprites
  };
  std::vector<Case> cases = {{"Ball3.bmp", 9, 4}, {"gates_l.bmp", 0, 0}, {"gates_r.bmp", 0, 0}};
  for (int r = 4; r <= 7; ++r) {
    cases.push_back({"R" + std::to_string(r) + "Red.bmp", 2 * r + 3, r + 1});
    cases.push_back({"R" + std::to_string(r) + "Blue.bmp", 2 * r + 3, r + 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QImage picture = Committed(c.Name);
    ASSERT_FALSE(picture.isNull());
    const QRgb key = picture.pixel(0, picture.height() - 1);
    if (c.Size == 0) {
      EXPECT_EQ(picture.size(), QSize(10, 12));
      continue;
    }
    EXPECT_EQ(picture.size(), QSize(c.Size, c.Size));
    for (const QPoint corner : {QPoint(0, 0), QPoint(c.Size - 1, 0), QPoint(c.Size - 1, c.Size - 1)}) {
      EXPECT_EQ(picture.pixel(corner), key);  // round: the corners show the field
    }
    for (int d = -2; d <= 2; ++d) EXPECT_NE(picture.pixel(c.Centre + d, c.Centre), key);
    const QColor middle = picture.pixelColor(c.Centre + 1, c.Centre + 1);
    if (c.Name.find("Red") != std::string::npos) {
      EXPECT_GT(middle.red(), 2 * middle.blue());
    } else if (c.Name.find("Blue") != std::string::npos) {
      EXPECT_GT(middle.blue(), 2 * middle.red());
    }
  }
}

TEST(ArtTest, FieldFitsTheDefaultViewAndCarriesWhiteText) {
  const QImage field = Committed("field.bmp");
  EXPECT_EQ(field.size(), QSize(700, 400));
  const QColor c = field.pixelColor(1, 1);
  EXPECT_LE(c.red() + c.green() + c.blue(), 350);
  EXPECT_GT(c.green(), c.red());
  EXPECT_GT(c.green(), c.blue());
  EXPECT_EQ(Committed("logo.bmp").size(), QSize(305, 97));
}

}  // namespace vfoot::uitest
