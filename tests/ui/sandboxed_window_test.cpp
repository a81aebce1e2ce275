// The window with --sandbox: the same match as with the agents in its own
// process, and nothing to report when the agents behave.
#include <filesystem>

#include "sim/state_hash.h"
#include "tests/ui/window_fixture.h"

namespace vfoot::uitest {
namespace {

namespace fs = std::filesystem;

TEST_F(WindowTest, SandboxedAgentsPlayTheSameMatch) {
  folder.Write(MatchSettings{});
  for (const char* team : {"Team1.dll", "Team2.dll"}) {
    fs::copy_file(fs::path(VFOOT_MATCH_DIR) / team, folder.Dir() / team);
  }
  uint64_t hashes[2] = {};
  for (const bool sandboxed : {false, true}) {
    ui::PlaySettings play;
    play.Sandboxed = sandboxed;
    auto form = std::make_unique<ui::TForm1>(nullptr, folder.Dir(), nullptr, play);
    form->GameSpeedEdit->setText("100");
    for (int event = 0; event < 20; ++event) form->DebugTimerTimer();
    ::testing::internal::CaptureStderr();
    form->ReportAgentFaults();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(form->CurrentMatch().Tick, 2000);
    hashes[sandboxed] = StateHash(form->CurrentMatch());
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace vfoot::uitest
