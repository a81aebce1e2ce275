// The headless runner end to end, on the default match and on broken copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::Lines;
using vfoot::testing::ProgramResult;
using vfoot::testing::RunProgram;
using vfoot::testing::Slurp;

const std::string Runner = VFOOT_RUNNER;
const fs::path MatchDir = VFOOT_MATCH_DIR;
const fs::path SourceMatch = fs::path(VFOOT_SOURCE_DIR) / "default-match";

// A scratch match folder: the default configuration files, no agents.
class ScratchMatch : public ::testing::Test {
 protected:
  ScratchMatch() { scratch.CopyFrom(SourceMatch); }

  // Replaces stored line n (1-based) of `name`; an empty optional drops it.
  void SetLine(const std::string& name, std::size_t n, const std::optional<std::string>& text) {
    auto lines = Lines(Slurp(dir / name));
    if (text) {
      if (lines.size() < n) lines.resize(n);
      lines[n - 1] = *text;
    } else {
      lines.erase(lines.begin() + static_cast<long>(n - 1), lines.end());
    }
    std::ofstream out(dir / name, std::ios::trunc);
    for (const auto& l : lines) out << l << "\n";
  }
  ProgramResult Run(const std::string& args) { return RunProgram(dir, Runner + " " + args); }

  testing::ScratchFolder scratch;
  const fs::path& dir = scratch.path();
};

TEST(RunnerOnDefaultMatch, PlaysTheWholeMatchAndPrintsTheScore) {
  const ProgramResult r = RunProgram(MatchDir, Runner + " --seed 11");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  auto lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "seed 11");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "team 1 agent " + (MatchDir / "Team1.dll").string());
  EXPECT_EQ(lines[2], "team 2 agent " + (MatchDir / "Team2.dll").string());
  lines.erase(lines.begin(), lines.begin() + 3);
  std::smatch final;
  ASSERT_TRUE(std::regex_match(lines.back(), final, std::regex(R"(final score (\d+):(\d+))"))) << lines.back();
  // A goal in the right goal is team 1's, one in the left goal team 2's.
  const std::regex goal(R"(goal  half [12]  \d+:\d\d  (right goal  team 1|left goal  team 2) scores, (\d+):(\d+))");
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], goal)) << lines[i];
  EXPECT_EQ(lines.size() - 1, std::stoul(final[1]) + std::stoul(final[2]));
}

// More ticks than the match has: play stops at the final whistle, and says so.
TEST(RunnerOnDefaultMatch, TicksPastTheEndStopAtTheFinalWhistle) {
  const ProgramResult whole = RunProgram(MatchDir, Runner + " --seed 7 --hash");
  const ProgramResult more = RunProgram(MatchDir, Runner + " --seed 7 --hash --ticks 60000");
  ASSERT_EQ(more.status, 0) << more.err;
  auto lines = Lines(more.out);
  const auto whistle = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("final whistle");
  });
  ASSERT_NE(whistle, lines.end()) << more.out;
  EXPECT_TRUE(std::regex_match(*whistle, std::regex(R"(final whistle after \d+ ticks \(--ticks 60000 asked for more\))")))
      << *whistle;
  lines.erase(whistle);
  EXPECT_EQ(lines, Lines(whole.out));

  const auto json = nlohmann::json::parse(RunProgram(MatchDir, Runner + " --seed 7 --json --ticks 60000").out);
  EXPECT_EQ(json["half"], 3);
  EXPECT_LT(json["ticks"].get<int64_t>(), 60000);
  EXPECT_EQ(json["ticks"], nlohmann::json::parse(RunProgram(MatchDir, Runner + " --seed 7 --json").out)["ticks"]);
}

TEST(RunnerOnDefaultMatch, SameSeedSameMatch) {
  const ProgramResult a = RunProgram(MatchDir, Runner + " --seed 5 --ticks 6000 --hash");
  const ProgramResult b = RunProgram(MatchDir, Runner + " --seed 5 --ticks 6000 --hash");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
}

TEST(RunnerOnDefaultMatch, JsonReportsTicksAndTheEnd) {
  const ProgramResult r = RunProgram(MatchDir, Runner + " --seed 3 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(^\{"score":\{"right":\d+,"left":\d+,"text":"\d+:\d+"\},"goals":\[)")))
      << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"("ticks":\d+,"half":3,"seed":3,"wall_seconds":[0-9.]+\}\n$)")))
      << r.out;
}

// Whole default matches pinned bit for bit: the published block chained over
// every tick, and every field of the final state. Any change that moves a
// body, a clock or a random draw moves these.
struct GoldenMatch {
  const char* seed;
  const char* blockHash;
  const char* stateHash;
};

TEST(RunnerOnDefaultMatch, GoldenMatchesAreUnchanged) {
  const GoldenMatch cases[] = {
      {"1", "02b07cca92d77f9d", "605dd0daac585f45"},
      {"7", "e2eea836aa5525bf", "dc4a8e714e1135f1"},
      {"1234", "945b14975135b05a", "54545c7b695a2f2d"},
      {"-5", "dc94e0197dd50335", "6f70952e39d528bd"},
  };
  for (const GoldenMatch& c : cases) {
    const ProgramResult r = RunProgram(MatchDir, Runner + " --seed " + c.seed + " --hash");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("snapshot hash ") + c.blockHash + "\n"), std::string::npos)
        << "seed " << c.seed << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string("state hash ") + c.stateHash + "\n"), std::string::npos)
        << "seed " << c.seed << "\n" << r.out;
  }
}

std::string JsonSeed(const std::string& out) {
  std::smatch m;
  return std::regex_search(out, m, std::regex(R"("seed":(-?\d+))")) ? m[1].str() : "";
}

TEST(RunnerOnDefaultMatch, TheSeedDecidesTheKickoff) {
  const std::string one = RunProgram(MatchDir, Runner + " --seed 5 --ticks 1 --hash").out;
  const std::string other = RunProgram(MatchDir, Runner + " --seed 6 --ticks 1 --hash").out;
  EXPECT_NE(one, other);
}

TEST(RunnerOnDefaultMatch, SeedZeroTakesANewSeedEachRunAndTellsIt) {
  const ProgramResult a = RunProgram(MatchDir, Runner + " --seed 0 --ticks 1 --json");
  const ProgramResult b = RunProgram(MatchDir, Runner + " --seed 0 --ticks 1 --json");
  ASSERT_EQ(a.status, 0) << a.err;
  const std::string seedA = JsonSeed(a.out), seedB = JsonSeed(b.out);
  ASSERT_FALSE(seedA.empty()) << a.out;
  EXPECT_NE(seedA, seedB);
  // The printed seed plays the same match again.
  const ProgramResult text = RunProgram(MatchDir, Runner + " --seed 0 --ticks 300 --hash");
  const std::string seed = Lines(text.out).at(0).substr(5);
  const ProgramResult again = RunProgram(MatchDir, Runner + " --seed " + seed + " --ticks 300 --hash");
  EXPECT_EQ(again.out, text.out);
}

// Each goal is reported with the clock of the tick that scored it: the
// half's clock runs 0.05 s a tick from the half's first tick.
TEST(RunnerOnDefaultMatch, GoalsCarryTheClockOfTheirTick) {
  const ProgramResult r = RunProgram(MatchDir, Runner + " --seed 11 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_FALSE(j["goals"].empty());
  const int64_t ticksPerHalf = j["ticks"].get<int64_t>() / 2;
  for (const auto& goal : j["goals"]) {
    const int64_t tick = goal["tick"];
    const int64_t inHalf = goal["half"] == 1 ? tick : tick - ticksPerHalf;
    EXPECT_NEAR(goal["clock"].get<double>(), 0.05 * static_cast<double>(inHalf), 1e-6) << goal.dump();
  }
}

TEST_F(ScratchMatch, MissingAgentsAreReportedAndTheMatchIsPlayed) {
  const ProgramResult r = Run("--ticks 100");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("team 1 has no agent"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("team 2 has no agent"), std::string::npos) << r.err;
  // The folder looked in, by its full path although none was given.
  EXPECT_NE(r.err.find("program Team1 in " + dir.string() + "\n"), std::string::npos) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex("seed -?[0-9]+\nteam 1 agent none\nteam 2 agent none\nfinal score 0:0\n")))
      << r.out;
}

TEST_F(ScratchMatch, BadUsageExitsWithTwo) {
  // --hand must name a robot of this match (robots 1 to 10).
  for (const char* args : {"--bogus", "--ticks", "--hand 3", "--hand 11 --target 0,0", "--hand 0 --target 0,0",
                           "--default-match .", "--team1 ''", "''", ". --match .", "--match ''"}) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    // One line that names the program and points to the help, not the help itself.
    EXPECT_TRUE(std::regex_match(r.err, std::regex("vfoot-match: [^\n]+ \\(see --help\\)\n"))) << args << ": " << r.err;
    EXPECT_EQ(r.out, "") << args;
  }
}

// Said as what it is, not "no such folder"; still the configuration's exit status.
TEST_F(ScratchMatch, ADirThatIsAFileIsNamedAsOne) {
  const ProgramResult r = Run("arg.cfg --ticks 10");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string file = (dir / "arg.cfg").string();
  EXPECT_EQ(r.err, "vfoot-match: cannot open " + file + "/arg.cfg: " + file + " is not a folder but a regular file\n");
}

TEST_F(ScratchMatch, EndlessHalvesNeedTicks) {
  SetLine("arg.cfg", 22, "Half duration (0)");
  EXPECT_EQ(Run("").status, 2);
  EXPECT_EQ(Run("--ticks 10").status, 0);
}

TEST_F(ScratchMatch, UnopenableFilePrintsNothingOnStandardOutput) {
  fs::remove(dir / "TEAM2.cfg");
  const ProgramResult r = Run("");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find((dir / "TEAM2.cfg").string()), std::string::npos) << r.err;
}

// A configuration file that is a FIFO or a folder is refused at once, with
// what it is; opening a FIFO would wait for a writer for ever.
TEST_F(ScratchMatch, FileThatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    bool fifo;  // else a folder
    const char* expected;
  };
  for (const Case& c : {Case{"arg.cfg", true, "not a regular file but a FIFO"},
                        Case{"TEAM1.cfg", false, "not a regular file but a directory"}}) {
    fs::remove(dir / c.name);
    if (c.fifo) {
      ASSERT_EQ(::mkfifo((dir / c.name).c_str(), 0600), 0);
    } else {
      fs::create_directory(dir / c.name);
    }
    const auto start = std::chrono::steady_clock::now();
    // Under timeout, so that a hang fails the test instead of stopping it.
    const ProgramResult r = RunProgram(dir, "timeout 10 " + Runner + " --ticks 10");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << c.name;
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find((dir / c.name).string() + ": " + c.expected), std::string::npos) << r.err;
    fs::remove_all(dir / c.name);
    fs::copy_file(SourceMatch / c.name, dir / c.name);
  }
}

// What the readers warn about, and how a warning joins a failure's one line.
struct WarnedFile {
  const char* name;
  const char* file;
  std::size_t line;
  std::string text;
  int status;
  std::string expected;  // in the diagnostics; empty: none at all
};

void PrintTo(const WarnedFile& c, std::ostream* os) { *os << c.name; }

class WarnedInput : public ScratchMatch, public ::testing::WithParamInterface<WarnedFile> {};

TEST_P(WarnedInput, WarnsOnOneLineAndEscapesControlBytes) {
  const WarnedFile& c = GetParam();
  SetLine(c.file, c.line, c.text);
  const ProgramResult r = Run("--ticks 10");
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out.starts_with("ERROR READING FILE"), c.status == 1) << r.out;
  // The folder has no agents; the lines about that are not the readers'.
  std::vector<std::string> diagnostics = Lines(r.err);
  std::erase_if(diagnostics, [](const std::string& l) { return l.find("has no agent") != std::string::npos; });
  if (c.expected.empty()) {
    EXPECT_TRUE(diagnostics.empty()) << r.err;
    return;
  }
  ASSERT_EQ(diagnostics.size(), 1u) << r.err;
  EXPECT_NE(diagnostics[0].find((dir / c.file).string() + ":" + std::to_string(c.line) + ": " + c.expected),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WarnedInput,
    ::testing::Values(
        WarnedFile{"DecimalPointInLineUp", "TEAM1.cfg", 2, "Keeper 1 7.5 10 -330 200 0 2000 1", 0,
                   "warning: the decimal point in \"7.5\" separates two values, so every later value of the "
                   "line moves one place"},
        WarnedFile{"LongLastRobotLine", "TEAM2.cfg", 6, "Striker 5 7 10 40 200 PI 2000 5 " + std::string(150, 'x'),
                   0, "warning: a line of 182 characters is read as 2 lines (a line is cut every 149 characters), "
                      "so every later line counts 1 further down"},
        // Cut before its "(", the line fails; the warning says why, on the same line.
        WarnedFile{"LongLineBreaksTheParameterFile", "arg.cfg", 3, "Stall limit " + std::string(150, '.') + " (5)",
                   1, "line has no '(': \"STALL LIMIT ...."},
        WarnedFile{"LongLineThatIsNotRead", "arg.cfg", 26, std::string(200, 'x'), 0, ""},
        WarnedFile{"EscapeBytesInABadValue", "arg.cfg", 13, "Robot speed (4\x1b[31m)", 1,
                   "value does not evaluate"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScratchMatch, FileNamesMatchIgnoringCase) {
  fs::rename(dir / "arg.cfg", dir / "ARG.CFG");
  fs::rename(dir / "TEAM1.cfg", dir / "team1.cfg");
  EXPECT_EQ(Run("--ticks 10").status, 0);
}

struct BadFile {
  const char* name;
  const char* file;
  std::size_t line;
  std::optional<std::string> text;  // nullopt: cut the file before `line`
  const char* reportedLine;         // expected in the diagnostic, e.g. "arg.cfg:2"
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class RefusedFile : public ScratchMatch, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFile, PrintsErrorReadingFileAndExitsWithOne) {
  const BadFile& c = GetParam();
  SetLine(c.file, c.line, c.text);
  const ProgramResult r = Run("--ticks 10");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "ERROR READING FILE");
  EXPECT_NE(r.err.find(c.reportedLine), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(
        BadFile{"TeamSizesDiffer", "arg.cfg", 2, "Robots in team 2 (4)", "arg.cfg:2"},
        BadFile{"NegativeTeamSize", "arg.cfg", 1, "Robots (-1)", "arg.cfg:1"},
        BadFile{"TooFewParameterLines", "arg.cfg", 22, std::nullopt, "arg.cfg"},
        BadFile{"LineWithoutOpeningParenthesis", "arg.cfg", 9, "Width 400", "arg.cfg:9"},
        BadFile{"LineWithoutClosingParenthesis", "arg.cfg", 9, "Width (400", "arg.cfg:9"},
        BadFile{"ValueThatDoesNotEvaluate", "arg.cfg", 13, "Robot speed (4+)", "arg.cfg:13"},
        BadFile{"SpaceBeforeClosingParenthesis", "arg.cfg", 13, "Robot speed (4 )", "arg.cfg:13"},
        BadFile{"BallRadiusZero", "arg.cfg", 20, "Ball radius (0)", "arg.cfg:20"},
        BadFile{"BallMassNegative", "arg.cfg", 21, "Ball mass (-1)", "arg.cfg:21"},
        BadFile{"IntegerOutOfRange", "arg.cfg", 4, "Seed (3000000000)", "arg.cfg:4"},
        BadFile{"FieldRightOutOfRange", "arg.cfg", 5, "Left (2147483000)", "arg.cfg:"},
        BadFile{"TeamFileTooShort", "TEAM1.cfg", 5, std::nullopt, "TEAM1.cfg"},
        BadFile{"RobotLineWithSixValues", "TEAM1.cfg", 3, "Back 2 7 10 -220 290 0", "TEAM1.cfg:3"},
        BadFile{"RobotRadiusZero", "TEAM2.cfg", 2, "Keeper 1 0 10 330 200 PI 2000 1", "TEAM2.cfg:2"},
        BadFile{"RobotMassNegative", "TEAM2.cfg", 4, "Back 3 7 -10 220 290 PI 2000 3", "TEAM2.cfg:4"},
        BadFile{"RobotLabelOfOneToken", "TEAM2.cfg", 6, "Striker5 7 10 40 200 PI 2000 5", "TEAM2.cfg:6"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vfoot
