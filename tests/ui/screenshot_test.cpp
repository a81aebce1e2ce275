// A picture of the whole main window on the default match, saved under the
// build folder (screenshots/window.png) for people to look at.
#include <QPixmap>
#include <filesystem>

#include "tests/ui/window_fixture.h"

namespace vfoot::uitest {

TEST_F(WindowTest, SavesAScreenshotOfTheWholeWindowOnTheDefaultMatch) {
  for (const char* name : {"arg.cfg", "TEAM1.cfg", "TEAM2.cfg"}) {
    std::filesystem::copy_file(std::filesystem::path(VFOOT_DEFAULT_MATCH_DIR) / name, folder.Dir() / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  auto form = Open();
  form->ShowModeSelect->setCurrentIndex(1);
  for (int event = 0; event < 25; ++event) form->DebugTimerTimer();
  form->show();

  const QPixmap shot = form->grab();
  EXPECT_EQ(shot.size(), QSize(800, 553));
  std::filesystem::create_directories(VFOOT_SCREENSHOT_DIR);
  const std::string file = std::string(VFOOT_SCREENSHOT_DIR) + "/window.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(file)));
}

}  // namespace vfoot::uitest
