// The window with --sandbox: the same match as with the agents in its own
// process, nothing to report when the agents behave, and a line under the
// controls that names a team without an agent and the faults of the other.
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
    EXPECT_EQ(form->CurrentMatch().World.Tick, 2000);
    hashes[sandboxed] = StateHash(form->CurrentMatch().World);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(WindowTest, SandboxedWindowNamesMissingAndFaultingAgentsUnderItsControls) {
  ui::PlaySettings play;
  play.Sandboxed = true;
  play.Given[0] = fs::path(VFOOT_AGENT_FOLDERS) / "faulty" / "Team1.dll";  // this folder has no Team2 library
  auto form = std::make_unique<ui::TForm1>(nullptr, folder.Dir(), nullptr, play);
  EXPECT_EQ(form->height(), 553 + ui::NoticeLineHeight);
  ASSERT_NE(form->AgentLine, nullptr);
  EXPECT_EQ(form->AgentLine->geometry().top(), 553 + 2);
  const std::string before = form->AgentLine->toolTip().toStdString();
  EXPECT_EQ(before.find("Команда 1"), std::string::npos) << before;  // no call made yet
  EXPECT_NE(before.find("Команда 2: нет агента (no Team2.dll, Team2.so, Team2.py, Team2/agent.py or program Team2 in "), std::string::npos) << before;
  form->DebugTimerTimer();
  form->AgentLineTimerTimer();
  const std::string after = form->AgentLine->toolTip().toStdString();
  EXPECT_NE(after.find("Команда 1: сбои агента — исключение 1 (первый на тике 1, робот 1)"), std::string::npos)
      << after;
  EXPECT_NE(after.find("; Команда 2: нет агента"), std::string::npos) << after;
  form->ReportAgentFaults();
}

}  // namespace
}  // namespace vfoot::uitest
