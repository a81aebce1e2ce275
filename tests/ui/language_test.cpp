// The window's texts through its catalogues: Russian gives the texts of the
// window description byte for byte, English leaves no Russian on any control
// (the replay row and the sandbox's line included).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include "record/replay.h"
#include "tests/record/fixture_match.h"
#include "tests/ui/match_folder.h"
#include "ui/catalogue.h"
#include "ui/mainform.h"
#include "ui/replay_panel.h"

namespace vfoot::uitest {
namespace {

using vfoot::testing::FixtureMatch;

// Every text the window shows: title, captions, list items, tooltips.
std::vector<QString> TextsOf(QWidget& window) {
  std::vector<QString> texts = {window.windowTitle()};
  for (QWidget* w : window.findChildren<QWidget*>()) {
    texts.push_back(w->toolTip());
    if (auto* label = qobject_cast<QLabel*>(w)) texts.push_back(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.push_back(button->text());
    if (auto* list = qobject_cast<QComboBox*>(w)) {
      for (int k = 0; k < list->count(); ++k) texts.push_back(list->itemText(k));
    }
  }
  return texts;
}

class WindowLanguage : public ::testing::Test {
 protected:
  void TearDown() override { ui::InstallCatalogue("ru"); }
};

TEST_F(WindowLanguage, RussianShowsTheTextsOfTheWindowDescription) {
  ASSERT_TRUE(ui::InstallCatalogue("ru"));
  ui::TForm1 form(nullptr, FixtureMatch::Get().Dir());
  EXPECT_EQ(form.windowTitle().toStdString(), "Соревнования по виртуальному футболу");
  EXPECT_EQ(form.Button1->text().toStdString(), "Сброс");
  EXPECT_EQ(form.Button2->text().toStdString(), "Стоп");
  EXPECT_EQ(form.Label2->text().toStdString(), "Ручное управление игроком  №");
  EXPECT_EQ(form.Label3->text().toStdString(), "Коэффициент ускорения игры");
  EXPECT_EQ(form.ShowModeSelect->itemText(0).toStdString(), "Только изображение");
  EXPECT_EQ(form.ShowModeSelect->itemText(1).toStdString(), "Номера игроков");
  EXPECT_EQ(form.ShowModeSelect->itemText(2).toStdString(), "Информационные строки");
  form.Button2Click();
  EXPECT_EQ(form.Button2->text().toStdString(), "Пуск");
  form.CurrentMatch().World.State.Half = 3;
  form.DebugTimerTimer();
  EXPECT_EQ(form.Label4->text().toStdString(), "КОНЕЦ ИГРЫ");
}

TEST_F(WindowLanguage, EnglishLeavesNoRussianOnAnyControl) {
  ASSERT_TRUE(ui::InstallCatalogue("en"));
  EXPECT_FALSE(ui::InstallCatalogue("xx"));  // and the English one stays
  // The live window over a sandbox with no agents, and a replay of a cut
  // recording: both with their line of notes.
  MatchFolder folder;
  const std::string bytes = vfoot::testing::Slurp(FixtureMatch::Get().Recording());
  folder.WriteText("cut.vfr", bytes.substr(0, bytes.size() / 2));
  ui::PlaySettings play;
  play.Sandboxed = true;
  ui::TForm1 live(nullptr, folder.Dir(), nullptr, play);
  live.Button2Click();
  ASSERT_NE(live.AgentLine, nullptr);
  EXPECT_TRUE(live.AgentLine->toolTip().startsWith(QStringLiteral("Team 1: no agent (")))
      << live.AgentLine->toolTip().toStdString();
  auto replay = std::make_unique<record::Replay>(folder.Dir() / "cut.vfr");
  ui::TForm1 shown(nullptr, FixtureMatch::Get().Dir(), record::MatchAt(*replay));
  ui::ReplayPanel panel(shown, std::move(replay));
  panel.TogglePlay();
  ASSERT_NE(panel.Notice, nullptr);
  EXPECT_EQ(live.windowTitle().toStdString(), "Virtual football competitions");
  EXPECT_EQ(live.Button2->text().toStdString(), "Start");
  for (QLabel* label : {live.Label2, live.Label3}) {
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
  }
  for (QWidget* window : {static_cast<QWidget*>(&live), static_cast<QWidget*>(&shown)}) {
    for (const QString& text : TextsOf(*window)) {
      EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")))) << text.toStdString();
    }
  }
  live.ReportAgentFaults();
}

}  // namespace
}  // namespace vfoot::uitest
