// TForm1 and TForm2 as they come out of their construction: the window
// description, the view's size and place, and the logo.
#include <QFontMetrics>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/about.h"
#include "ui/builtin_logo.h"

namespace vfoot::uitest {

// A minimum and a maximum equal to the size are what make the window fixed; the size check alone
// would also pass for a resizable one.
TEST_F(WindowTest, MainWindowIsTheFixedSizeWindowOfTheDescription) {
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Соревнования по виртуальному футболу"));
  EXPECT_EQ(form->size(), QSize(800, 553));
  EXPECT_EQ(form->minimumSize(), QSize(800, 553));
  EXPECT_EQ(form->maximumSize(), QSize(800, 553));
  EXPECT_EQ(form->pos(), QPoint(-4, -4));
  // pixelSize() is -1 for a font set in points, so this also pins that the height was given in
  // pixels.
  EXPECT_EQ(form->font().pixelSize(), 11);
}

TEST_F(WindowTest, ControlsHaveThePlacesCaptionsAndFontsOfTheDescription) {
  auto form = Open();
  // Controls of different classes share one loop as QWidget*, which has no text(). Caption
  // therefore only labels the failure trace, and the texts are compared one by one after the loop.
  struct Expected {
    QWidget* Control;
    QRect Geometry;
    QString Caption;
    int FontHeight;
    bool Bold;
  };
  const Expected controls[] = {
      {form->Button1, {24, 392, 75, 25}, QStringLiteral("Сброс"), 11, false},
      {form->Button2, {24, 424, 75, 25}, QStringLiteral("Стоп"), 11, false},
      {form->ShowModeSelect, {24, 456, 145, 21}, QStringLiteral("Только изображение"), 11, false},
      {form->HandControl, {192, 486, 25, 21}, QStringLiteral("0"), 11, false},
      {form->GameSpeedEdit, {192, 518, 25, 21}, QStringLiteral("1"), 11, false},
      {form->Image11, {448, 448, 305, 97}, QString(), 11, false},
      {form->Label4, {254, 486, 6, 20}, QString(), 16, true},
  };
  for (const Expected& e : controls) {
    SCOPED_TRACE(e.Caption.toStdString());
    EXPECT_EQ(e.Control->geometry(), e.Geometry);
    EXPECT_EQ(e.Control->font().pixelSize(), e.FontHeight);
    EXPECT_EQ(e.Control->font().bold(), e.Bold);
    // isVisibleTo() asks whether the control would appear once the form is shown, so the answer
    // doesn't depend on the form being on screen.
    EXPECT_TRUE(e.Control->isVisibleTo(form.get()));
  }
  EXPECT_EQ(form->Button1->text(), QStringLiteral("Сброс"));
  EXPECT_EQ(form->Button2->text(), QStringLiteral("Стоп"));
  EXPECT_EQ(form->HandControl->text(), QStringLiteral("0"));
  EXPECT_EQ(form->GameSpeedEdit->text(), QStringLiteral("1"));
  EXPECT_EQ(form->Label4->text(), QString());  // until the first timer event

  // Labels keep their place; the score sizes itself to its caption.
  EXPECT_EQ(form->Label1->pos(), QPoint(252, 512));
  EXPECT_EQ(form->Label1->text(), QStringLiteral("0:0"));
  EXPECT_EQ(form->Label1->font().pixelSize(), 32);
  EXPECT_TRUE(form->Label1->font().bold());
  // Compared with the hint rather than with numbers, because the caption's extent depends on the
  // font face in use.
  EXPECT_EQ(form->Label1->size(), form->Label1->sizeHint());
  EXPECT_EQ(form->Label2->geometry(), QRect(24, 488, 160, 13));
  // The two spaces before the № sign are part of the expected text.
  EXPECT_EQ(form->Label2->text(), QStringLiteral("Ручное управление игроком  №"));
  EXPECT_EQ(form->Label3->geometry(), QRect(32, 520, 154, 13));
  EXPECT_EQ(form->Label3->text(), QStringLiteral("Коэффициент ускорения игры"));
  // Whatever face stands in for the window font, the fixed captions fit.
  for (QLabel* label : {form->Label2, form->Label3}) {
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
  }

  ASSERT_EQ(form->ShowModeSelect->count(), 3);
  // The row order matters beyond the captions: field_view_test.cpp uses one number both as this
  // list's index and as the picture's text mode.
  EXPECT_EQ(form->ShowModeSelect->itemText(0), QStringLiteral("Только изображение"));
  EXPECT_EQ(form->ShowModeSelect->itemText(1), QStringLiteral("Номера игроков"));
  EXPECT_EQ(form->ShowModeSelect->itemText(2), QStringLiteral("Информационные строки"));
  EXPECT_FALSE(form->ShowModeSelect->isEditable());
  EXPECT_EQ(form->ShowModeSelect->currentIndex(), 0);
}

TEST_F(WindowTest, TabOrderRunsFromTheSpeedEditToTheModeSelector) {
  auto form = Open();
  std::vector<QWidget*> order;
  QWidget* w = form->GameSpeedEdit;
  // The focus chain is a ring, so the walk ends where it began. The test comes after the step
  // because a check up front would stop at once.
  do {
    // The chain also holds widgets that Tab skips. The bit is masked, not compared, since policies
    // such as Qt::StrongFocus contain it along with others.
    if (w->focusPolicy() & Qt::TabFocus) order.push_back(w);
    w = w->nextInFocusChain();
  } while (w != form->GameSpeedEdit);
  const std::vector<QWidget*> expected = {form->GameSpeedEdit, form->HandControl, form->Button1, form->Button2,
                                          form->ShowModeSelect};
  EXPECT_EQ(order, expected);
}

TEST_F(WindowTest, ConstructionLeavesTheMatchReadyForTheFirstTimerEvent) {
  auto form = Open();
  Match& match = form->CurrentMatch();
  // Agrees with the "1" shown in GameSpeedEdit: the first timer event plays one tick.
  EXPECT_EQ(form->GameSpeed, 1);
  EXPECT_EQ(match.Hand.HandNumber, 0);
  EXPECT_EQ(match.Agents[0], nullptr);
  EXPECT_EQ(match.Agents[1], nullptr);
  EXPECT_EQ(form->Agents.Teams[0].Entry, nullptr);  // no libraries in this folder
  EXPECT_TRUE(form->DebugTimer.Enabled());
  EXPECT_EQ(form->DebugTimer.Interval(), 1);
  // A goal enables this timer and GoalCaptionTimerTimer() disables it again, so it has to start
  // switched off.
  EXPECT_FALSE(form->GoalCaptionTimer.Enabled());
  EXPECT_EQ(form->GoalCaptionTimer.Interval(), 500);
  EXPECT_EQ(match.World.State.Half, 1);
  EXPECT_EQ(form->Style.Sprites.size(), 11u);  // the field's style is ready
}

// The view is trunc(2 HL) x trunc(W), centred in an 806-pixel outer width
// and a 480-pixel band.
TEST_F(WindowTest, ViewIsSizedAndPlacedFromTheField) {
  struct Case {
    const char* HalfLength;
    const char* Width;
    QRect View;
  };
  // First row: 2 * 250 = 500 wide, left (806 - 500) / 2 = 153, top (480 - 300) / 2 = 90. The last
  // row pins the rounding: truncating 150.7 before doubling would give a width of 300, not 301,
  // and centring with 200.9 instead of 200 would put the top at 139, not 140.
  const Case cases[] = {
      {"250", "300", {153, 90, 500, 300}},
      {"350", "400", {53, 40, 700, 400}},
      {"150.7", "200.9", {252, 140, 301, 200}},  // trunc((806 - 301.4) * 0.5), (480 - 200) / 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.HalfLength);
    // Built afresh for each case; fields not set here keep the defaults of MatchSettings.
    MatchSettings settings;
    settings.HalfLength = c.HalfLength;
    settings.Width = c.Width;
    settings.GoalWidth = "40";
    settings.PerTeam = 1;
    auto form = Open(settings);
    EXPECT_EQ(form->FieldImage->geometry(), c.View);
    // The control must match the style's pixel size, or the drawn field would be cut off or leave
    // a margin.
    EXPECT_EQ(form->FieldImage->size(), QSize(form->Style.Width, form->Style.Height));
  }
}

// Covers three states of the file: present, missing, and present but undecodable. The folder is
// changed before each new Open(), since the logo is chosen during construction.
TEST_F(WindowTest, LogoComesFromLogoBmpOrElseTheBuiltInPicture) {
  {
    auto form = Open();
    EXPECT_EQ(form->Image11->Picture().size(), QSize(305, 97));
  }
  folder.Remove("BMP/logo.bmp");
  auto form = Open();
  EXPECT_EQ(form->Image11->Picture().size(), QSize(ui::BuiltinLogoWidth, ui::BuiltinLogoHeight));
  // The file exists again but doesn't decode, so a fallback that only checked for existence would
  // fail here.
  folder.WriteText("BMP/logo.bmp", "not a bitmap");
  auto unreadable = Open();
  EXPECT_EQ(unreadable->Image11->Picture().size(), QSize(ui::BuiltinLogoWidth, ui::BuiltinLogoHeight));
}

// Uses no fixture: this form is built directly, without a match folder.
TEST(SecondWindowTest, IsThePlainDialogOfTheDescription) {
  ui::TForm2 form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Form2"));
  EXPECT_EQ(form.pos(), QPoint(147, 91));
  EXPECT_EQ(form.size(), QSize(463, 289));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.font().pixelSize(), 11);
  // The image is 465 wide in a 463-wide form, so its right edge lies beyond the window.
  EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 465, 289));
  // False even relative to the form, which means the image itself is hidden and showing the form
  // won't reveal it.
  EXPECT_FALSE(form.Image1->isVisibleTo(&form));
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 5000);
}

}  // namespace vfoot::uitest
