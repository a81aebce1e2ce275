// The vfoot program itself, run in a match folder: every failure that stops
// the start-up names its cause on standard error and ends with status 1, in
// the order the construction meets them; a good folder keeps running.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "tests/cli/run_program.h"
#include "tests/ui/match_folder.h"

namespace vfoot::uitest {

namespace {

using testing::ProgramResult;
using testing::RunProgram;

// Runs vfoot in `dir` on the offscreen platform, stopped after `seconds`
// (status 124 then, as `timeout` reports it).
ProgramResult RunVfoot(const std::filesystem::path& dir, int seconds = 20, const std::string& args = "") {
  return RunProgram(dir, "QT_QPA_PLATFORM=offscreen timeout " + std::to_string(seconds) + " '" VFOOT_BINARY "' " + args);
}

struct FailureCase {
  const char* Name;
  std::function<void(MatchFolder&)> Spoil;
  const char* Message;  // on standard error
  const char* Out = "";  // standard output, exactly
};

MatchSettings With(std::function<void(MatchSettings&)> change) {
  MatchSettings s;
  change(s);
  return s;
}

}  // namespace

TEST(StartupTest, EveryFailureStopsTheStartUpWithItsCause) {
  const FailureCase cases[] = {
      {"field bitmap missing", [](MatchFolder& f) { f.Remove("BMP/field.bmp"); }, "field.bmp"},
      {"field bitmap unreadable", [](MatchFolder& f) { f.WriteText("BMP/field.bmp", "BM nothing"); },
       "field.bmp"},
      {"left goal missing", [](MatchFolder& f) { f.Remove("BMP/gates_l.bmp"); }, "gates_l.bmp"},
      {"right goal unreadable", [](MatchFolder& f) { f.WriteText("BMP/gates_r.bmp", ""); }, "gates_r.bmp"},
      {"ball radius 5",
       [](MatchFolder& f) { f.Write(With([](MatchSettings& s) { s.BallRadius = "5"; })); },
       "TForm1::SetBall exception. BallR must be 3 or 4"},
      {"ball radius 2.9",
       [](MatchFolder& f) { f.Write(With([](MatchSettings& s) { s.BallRadius = "2.9"; })); },
       "TForm1::SetBall exception. BallR must be 3 or 4"},
      {"robot radius 8",
       [](MatchFolder& f) { f.Write(With([](MatchSettings& s) { s.RobotRadius = "8"; })); },
       "TForm1::PreparePlayer exception. R must be 4 to 7"},
      {"robot radius 3",
       [](MatchFolder& f) { f.Write(With([](MatchSettings& s) { s.RobotRadius = "3"; })); },
       "TForm1::PreparePlayer exception. R must be 4 to 7"},
      {"ball sprite missing", [](MatchFolder& f) { f.Remove("BMP/Ball3.bmp"); }, "Ball3.bmp"},
      {"blue sprite missing", [](MatchFolder& f) { f.Remove("BMP/R7Blue.bmp"); }, "R7Blue.bmp"},
      {"twelve robots",
       [](MatchFolder& f) { f.Write(With([](MatchSettings& s) { s.PerTeam = 6; })); },
       "Too many robots: 12 (the window shows at most 10)"},
      {"bad parameter value",
       [](MatchFolder& f) { f.Write(With([](MatchSettings& s) { s.Width = "4/0+"; })); }, "arg.cfg",
       "ERROR READING FILE"},
      {"team file missing", [](MatchFolder& f) { f.Remove("TEAM2.cfg"); }, "TEAM2.cfg"},
      {"field bitmap a FIFO",
       [](MatchFolder& f) {
         f.Remove("BMP/field.bmp");
         ::mkfifo((f.Dir() / "BMP/field.bmp").c_str(), 0600);
       },
       "field.bmp: not a regular file but a FIFO"},
      // The construction meets them in order: bitmaps before the match,
      // the match before the sprites, the ball before the robots.
      {"field bitmap before configuration",
       [](MatchFolder& f) {
         f.Remove("BMP/field.bmp");
         f.Remove("arg.cfg");
       },
       "field.bmp"},
      {"left goal before right goal",
       [](MatchFolder& f) {
         f.Remove("BMP/gates_r.bmp");
         f.Remove("BMP/gates_l.bmp");
       },
       "gates_l.bmp"},
      {"configuration before sprites",
       [](MatchFolder& f) {
         f.Remove("BMP/Ball3.bmp");
         f.Remove("TEAM1.cfg");
       },
       "TEAM1.cfg"},
      {"ball before robots",
       [](MatchFolder& f) {
         f.Write(With([](MatchSettings& s) {
           s.BallRadius = "6";
           s.RobotRadius = "9";
         }));
       },
       "BallR must be 3 or 4"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchFolder folder;
    c.Spoil(folder);
    const ProgramResult result = RunVfoot(folder.Dir());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.Message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, c.Out);
  }
}

TEST(StartupTest, GoodMatchFolderRunsUntilStopped) {
  MatchFolder folder;
  folder.Remove("BMP/logo.bmp");  // silently replaced by the built-in logo
  const ProgramResult result = RunVfoot(folder.Dir(), 2);
  EXPECT_EQ(result.status, 124);  // still running when stopped
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.find("exception"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Cannot"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("vfoot: seed "), std::string::npos) << result.err;  // the clock's seed, to replay it
}

// On a desktop (an X server here) a configuration failure, or an agent
// named on the command line that cannot play (or is not there at all), also waits in an error box;
// standard output and standard error stay as everywhere else.
TEST(StartupTest, StartFailuresOnADesktopAlsoShowTheBox) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const struct {
    const char* Name;
    std::function<void(MatchFolder&)> Spoil;
    const char* Args;
    const char* Out;
    const char* Line;  // in our one line on standard error
  } cases[] = {
      {"configuration", [](MatchFolder& f) { f.Write(With([](MatchSettings& s) { s.Width = "4/0+"; })); }, "",
       "ERROR READING FILE", "arg.cfg:9"},
      {"agent named", [](MatchFolder& f) { f.WriteText("junk.so", "no library"); }, " --team1 junk.so", "",
       "team 1 cannot play with"},
      {"recording", [](MatchFolder& f) { f.WriteText("junk.vfr", "no recording"); }, " --replay junk.vfr", "",
       "junk.vfr"},
      {"agent missing", [](MatchFolder&) {}, " --team1 missing.so", "", "--team1: no file"},
  };
  // Each waits out its timeout: side by side, on one X server (servers
  // started at once by xvfb-run -a may pick the same display).
  std::vector<std::unique_ptr<MatchFolder>> folders;
  std::string script;
  for (const auto& c : cases) {
    folders.push_back(std::make_unique<MatchFolder>());
    c.Spoil(*folders.back());
    const std::string dir = folders.back()->Dir().string();
    script += "(cd '" + dir + "' && QT_QPA_PLATFORM=xcb timeout 4 '" VFOOT_BINARY "'" + c.Args +
              " >out 2>err </dev/null; echo $? >status) &\n";
  }
  script += "wait\n";
  const testing::ScratchFolder scratch;
  scratch.Write("run.sh", script);
  RunProgram(scratch.path(), "xvfb-run -a sh run.sh");
  std::vector<ProgramResult> results;
  for (const auto& folder : folders) {
    ProgramResult result;
    result.status = std::atoi(testing::Slurp(folder->Dir() / "status").c_str());
    result.out = testing::Slurp(folder->Dir() / "out");
    result.err = testing::Slurp(folder->Dir() / "err");
    results.push_back(result);
  }
  // Each folder gives back the working directory it found: last first.
  while (!folders.empty()) folders.pop_back();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.Name);
    const ProgramResult& result = results[k];
    EXPECT_EQ(result.status, 124);  // still waiting in the box when stopped
    EXPECT_EQ(result.out, c.Out);
    // Qt may add lines of its own about the X session; ours is one line.
    std::vector<std::string> ours;
    for (const std::string& line : testing::Lines(result.err)) {
      if (line.starts_with("vfoot")) ours.push_back(line);
    }
    ASSERT_EQ(ours.size(), 1u) << result.err;
    EXPECT_NE(ours[0].find(c.Line), std::string::npos) << ours[0];
  }
}

TEST(StartupTest, AgentLoadProblemsAreReported) {
  MatchFolder folder;
  folder.WriteText("Team1.dll", "not a library");
  const ProgramResult result = RunVfoot(folder.Dir(), 2);
  EXPECT_EQ(result.status, 124) << result.err;  // the match goes on without that team's agent
  EXPECT_NE(result.err.find("vfoot: team 1 has no agent: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find((folder.Dir() / "Team1.dll").string()), std::string::npos) << result.err;
}

TEST(StartupTest, MatchFolderGivenOnTheCommandLine) {
  MatchFolder folder;
  MatchFolder elsewhere;
  elsewhere.Remove("arg.cfg");  // the working directory's files are not read
  const ProgramResult result = RunVfoot(elsewhere.Dir(), 2, "'" + folder.Dir().string() + "'");
  EXPECT_EQ(result.status, 124) << result.err;
  const ProgramResult help = RunVfoot(elsewhere.Dir(), 5, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: vfoot"), std::string::npos) << help.out;
  EXPECT_EQ(RunVfoot(elsewhere.Dir(), 5, "--bogus").status, 2);
}

TEST(StartupTest, NoDisplayIsReportedPlainly) {
  MatchFolder folder;
  const ProgramResult result =
      RunProgram(folder.Dir(), "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY '" VFOOT_BINARY "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("vfoot-match"), std::string::npos) << result.err;
}

}  // namespace vfoot::uitest
