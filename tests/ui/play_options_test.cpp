// The window's options that choose how its match is played: the seed and
// the teams' agents give the runner's match, --real-time paces the ticks by
// the wall clock, and an agent named that cannot play stops the start.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "options/command_line.h"
#include "record/replay.h"
#include "sim/state_hash.h"
#include "tests/cli/run_program.h"
#include "tests/ui/match_folder.h"
#include "ui/mainform.h"
#include "ui/real_time_pacer.h"
#include "ui/window_options.h"

namespace vfoot::uitest {
namespace {

using std::chrono::milliseconds;
using testing::ProgramResult;
using testing::RunProgram;

const std::string ExampleTeam = std::string(VFOOT_MATCH_DIR) + "/Team1.dll";

// The window as its command line `args` builds it, in the working directory.
std::unique_ptr<ui::TForm1> OpenWith(const std::vector<std::string>& args) {
  ui::WindowOptions options;
  const auto app = ui::MakeWindowApp(options);
  std::string error;
  EXPECT_TRUE(vfoot::options::ParseQuietly(*app, args, error)) << error;
  return std::make_unique<ui::TForm1>(nullptr, options.Dir, nullptr, ui::LivePlay(options));
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

TEST(WindowPlayOptions, SeedAndTeamsPlayTheRunnersMatch) {
  const struct {
    const char* Name;
    std::string Args;
  } cases[] = {
      {"seed and team 1", "--seed 11 --team1 " + ExampleTeam},
      {"negative seed, one file for both", "--seed -5 --team1 " + ExampleTeam + " --team2 " + ExampleTeam},
  };
  constexpr int Ticks = 600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchFolder folder;  // no agents of its own
    const ProgramResult runner = RunProgram(
        folder.Dir(), "'" VFOOT_RUNNER "' --in-process --hash --ticks " + std::to_string(Ticks) + " " + c.Args);
    ASSERT_EQ(runner.status, 0) << runner.err;
    std::vector<std::string> args;
    std::istringstream words(c.Args);
    for (std::string word; words >> word;) args.push_back(word);
    auto form = OpenWith(args);
    form->GameSpeedEdit->setText("100");
    for (int event = 0; event < Ticks / 100; ++event) form->DebugTimerTimer();
    ASSERT_EQ(form->CurrentMatch().World.Tick, Ticks);
    EXPECT_NE(runner.out.find("state hash " + Hex(StateHash(form->CurrentMatch().World))), std::string::npos)
        << runner.out;
  }
}

// The window's recording names each team's agent as the runner's does: the
// file's name and the digest of what played, a Python agent's folder and an
// interpreter command's script included.
TEST(WindowPlayOptions, ItsRecordingNamesEachAgentAsTheRunnersDoes) {
  MatchFolder folder;
  const std::string examples = VFOOT_DEFAULT_MATCH_DIR "/../sdk/examples/";
  std::filesystem::create_directory(folder.Dir() / "agent");
  std::filesystem::copy_file(examples + "example_team.py", folder.Dir() / "agent" / "agent.py");
  for (const std::string& team2 : {ExampleTeam, std::string("agent"), "js=/usr/bin/node " + examples + "stdio_team.js"}) {
    SCOPED_TRACE(team2);
    const std::string given = " --seed 3 --team2 '" + team2 + "' --record ";
    const ProgramResult runner =
        RunProgram(folder.Dir(), "'" VFOOT_RUNNER "' --in-process --ticks 1" + given + "runner.vfr");
    ASSERT_EQ(runner.status, 0) << runner.err;
    RunProgram(folder.Dir(), "QT_QPA_PLATFORM=offscreen timeout -s TERM 2 '" VFOOT_BINARY "'" + given + "window.vfr");
    const record::RecordedLibrary ran = record::Replay(folder.Dir() / "runner.vfr").Data().Libraries[1];
    const record::RecordedLibrary shown = record::Replay(folder.Dir() / "window.vfr").Data().Libraries[1];
    EXPECT_FALSE(ran.Sha256.empty());
    EXPECT_EQ(shown.Name, ran.Name);
    EXPECT_EQ(shown.Sha256, ran.Sha256);
  }
}

TEST(WindowPlayOptions, AnAgentNamedThatCannotPlayStopsTheStart) {
  MatchFolder folder;
  folder.WriteText("junk.so", "not a library");
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    const char* Reason;
  } cases[] = {
      {"not a library", {"--team1", "junk.so"}, "team 1 cannot play with "},
      {"the wrong side's entry only", {"--team2", VFOOT_AGENT_FOLDERS "/flushing/Team1.dll"}, "Team2_Agent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      OpenWith(c.Args);
      ADD_FAILURE() << "the window started";
    } catch (const ui::GivenAgentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
    }
  }
  // A file that is not there is a typo, refused as a usage error, as the runner refuses it.
  ui::WindowOptions options;
  std::string error;
  EXPECT_FALSE(vfoot::options::ParseQuietly(*ui::MakeWindowApp(options), {"--team2", "missing.so"}, error));
  EXPECT_NE(error.find("--team2: no file "), std::string::npos) << error;
  // The program: standard error (and on a desktop the box), status 1.
  const ProgramResult result =
      RunProgram(folder.Dir(), "QT_QPA_PLATFORM=offscreen timeout 20 '" VFOOT_BINARY "' --team1 junk.so");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("vfoot: team 1 cannot play with " + (folder.Dir() / "junk.so").string() + ": "),
            std::string::npos)
      << result.err;
}

TEST(WindowPlayOptions, SpeedsThatAreNoPositiveWholeNumberAreUsageErrors) {
  MatchFolder folder;
  for (const char* args : {"--real-time=0", "--real-time=-2", "--real-time=1.5", "--real-time x", "--team1 ''",
                           "--seed 7 --replay some.vfr"}) {
    SCOPED_TRACE(args);
    const ProgramResult result =
        RunProgram(folder.Dir(), std::string("QT_QPA_PLATFORM=offscreen timeout 20 '" VFOOT_BINARY "' ") + args);
    EXPECT_EQ(result.status, 2) << result.err;
  }
}

// Wall time given in steps: a tick per 50 ms times the factor, the rest
// owed to the next step, a long stall not made up for.
TEST(RealTimePacer, TicksFollowTheWallClock) {
  const struct {
    const char* Name;
    std::vector<int> StepsMs;
    int64_t Factor;
    int64_t Ticks;
  } cases[] = {
      {"one tick per 50 ms", {50, 50, 50}, 1, 3},
      {"remainders add up", {10, 10, 10, 10, 10, 30}, 1, 1},
      {"a factor multiplies", {50, 25}, 4, 6},
      {"a stall plays at most 250 ms", {5000}, 1, 5},
      {"no ticks at factor 0", {500}, 0, 0},
      {"at most MostTicks an event", {250}, 1000000, ui::RealTimePacer::MostTicks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ui::RealTimePacer pacer;
    int64_t ticks = 0;
    for (const int ms : c.StepsMs) ticks += pacer.Due(milliseconds(ms), c.Factor);
    EXPECT_EQ(ticks, c.Ticks);
  }
  ui::RealTimePacer pacer;
  const auto start = ui::RealTimePacer::Clock::now();
  EXPECT_EQ(pacer.Take(1, start), 0);  // the first call only starts the clock
  EXPECT_EQ(pacer.Take(1, start + milliseconds(120)), 2);
  pacer.Hold(start + milliseconds(1000));  // paused: neither the 880 ms nor the 20 ms owed are played
  EXPECT_EQ(pacer.Take(1, start + milliseconds(1030)), 0);
  EXPECT_EQ(pacer.Take(1, start + milliseconds(1050)), 1);
}

// The live window at real time: about 20 ticks in a second of its own
// event loop (the benchmark measures the rate exactly).
TEST(WindowPlayOptions, RealTimePlaysTwentyTicksASecond) {
  MatchFolder folder;
  auto form = OpenWith({"--real-time"});
  EXPECT_EQ(form->GameSpeedEdit->text().toStdString(), "1");
  EXPECT_EQ(form->geometry().size(), QSize(800, 553));  // the layout as without it
  form->show();
  QEventLoop loop;
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_GE(form->CurrentMatch().World.Tick, 14);
  EXPECT_LE(form->CurrentMatch().World.Tick, 22);
}

}  // namespace
}  // namespace vfoot::uitest
