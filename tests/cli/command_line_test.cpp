// The command-line language every program shares: --version, a usage error
// as one line that points to --help, the match folder as DIR or --match DIR,
// and a library path that is not there refused as a usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli/replay_options.h"
#include "cli/runner_options.h"
#include "run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::ProgramResult;
using vfoot::testing::RunProgram;

struct Program {
  const char* name;
  std::string path;
};

std::vector<Program> Programs() {
  std::vector<Program> programs = {{"vfoot-match", VFOOT_RUNNER},
                                   {"vfoot-replay", VFOOT_REPLAY},
                                   {"vfoot-tournament", VFOOT_TOURNAMENT},
                                   {"vfoot-agent-host", VFOOT_AGENT_HOST}};
#ifdef VFOOT_WINDOW
  programs.push_back({"vfoot", VFOOT_WINDOW});
#endif
  return programs;
}

TEST(EveryProgram, SaysItsVersionAndRefusesBadUsageInOneLine) {
  const testing::ScratchFolder here;
  for (const Program& p : Programs()) {
    const ProgramResult version = RunProgram(here.path(), p.path + " --version");
    EXPECT_EQ(version.status, 0) << p.name;
    EXPECT_EQ(version.out, std::string(p.name) + " " + VFOOT_VERSION + "\n") << p.name;
    const ProgramResult bad = RunProgram(here.path(), p.path + " --no-such-option");
    EXPECT_EQ(bad.status, 2) << p.name;
    EXPECT_EQ(bad.out, "") << p.name;
    EXPECT_TRUE(std::regex_match(bad.err, std::regex(std::string(p.name) + ": [^\n]+ \\(see --help\\)\n"))) << bad.err;
  }
}

// DIR and --match DIR are one option spelt two ways: either, never both.
TEST(MatchFolder, IsDirOrMatchDirInEveryProgram) {
  std::string error;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"m"}, {"--match", "m"}}) {
    const auto runner = ParseRunnerOptions(args, error);
    ASSERT_TRUE(runner) << error;
    EXPECT_EQ(runner->Dir, "m");
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"r.vfr", "m", "--html", "p.html"}, {"r.vfr", "--match", "m", "--html", "p.html"},
        {"r.vfr", "--dir", "m", "--html", "p.html"}}) {
    const auto replay = ParseReplayOptions(args, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->Dir, "m");
  }
  EXPECT_FALSE(ParseRunnerOptions({"m", "--match", "n"}, error));
  EXPECT_NE(error.find("excludes"), std::string::npos) << error;
  EXPECT_FALSE(ParseRunnerOptions({"--match", "m", "--default-match"}, error));
  EXPECT_FALSE(ParseReplayOptions({"r.vfr", "m", "--dir", "n", "--html", "p.html"}, error));
}

// A typo in a library path would otherwise play a whole match with a still
// team and end as if all went well.
TEST(LibraryOnTheCommandLine, ThatIsNotThereIsAUsageErrorNamedInFull) {
  const testing::ScratchFolder here;
  const struct {
    std::string command, said;
  } cases[] = {
      {std::string(VFOOT_RUNNER) + " " VFOOT_MATCH_DIR " --team1 /typo.so", "vfoot-match: --team1: no file /typo.so"},
      {std::string(VFOOT_RUNNER) + " " VFOOT_MATCH_DIR " --team2 lib/typo.so",
       "vfoot-match: --team2: no file " + (here.path() / "lib/typo.so").string()},
      {std::string(VFOOT_TOURNAMENT) + " " VFOOT_MATCH_DIR "/Team1.dll typo.so --out out",
       "vfoot-tournament: entrant typo.so: no file " + (here.path() / "typo.so").string()},
  };
  for (const auto& c : cases) {
    const ProgramResult r = RunProgram(here.path(), c.command);
    EXPECT_EQ(r.status, 2) << c.command;
    EXPECT_EQ(r.out, "") << c.command;
    EXPECT_EQ(r.err, c.said + " (see --help)\n");
  }
  EXPECT_FALSE(fs::exists(here.path() / "out"));
}

}  // namespace
}  // namespace vfoot
