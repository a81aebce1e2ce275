// The example team against a team that stands still, from both ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "agent_folders.h"
#include "agents/library_agent.h"
#include "match/match.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using testing::AgentFolder;
using testing::DefaultMatchFolder;

constexpr int Halves = 20;
constexpr int HalfSeconds = 300;

// The default match folder's files, with halves shortened to HalfSeconds.
fs::path ShortHalfMatch() {
  const fs::path dir = fs::temp_directory_path() /
                       ("vfoot-example-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  for (const char* name : {"TEAM1.cfg", "TEAM2.cfg"}) {
    fs::copy_file(DefaultMatchFolder / name, dir / name, fs::copy_options::overwrite_existing);
  }
  std::ifstream in(DefaultMatchFolder / "arg.cfg");
  std::ostringstream out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    out << (n == 22 ? "Half duration (" + std::to_string(HalfSeconds) + ")" : line) << "\n";
  }
  std::ofstream(dir / "arg.cfg") << out.str();
  return dir;
}

struct Score {
  int32_t team1 = 0;  // goals into the right goal
  int32_t team2 = 0;  // goals into the left goal
};

Score PlayHalves(const char* folder) {
  const fs::path dir = ShortHalfMatch();
  const AgentTable agents = LoadAgents(AgentFolder(folder));
  EXPECT_NE(agents.Team1Entry, nullptr) << agents.Team1Problem;
  EXPECT_NE(agents.Team2Entry, nullptr) << agents.Team2Problem;
  InProcessTeams teams(agents);
  Score total;
  for (int32_t seed = 1; seed <= Halves; ++seed) {
    LoadOptions options;
    options.Seed = seed;
    auto match = LoadMatch(dir, options);
    match->Agents = teams.Seats();
    while (match->State.Half == 1) MatchTick(*match);
    total.team1 += match->State.GoalsRight;
    total.team2 += match->State.GoalsLeft;
  }
  fs::remove_all(dir);
  return total;
}

TEST(ExampleTeam, AsTeam1BeatsAStillTeam) {
  const Score score = PlayHalves("example_vs_still");
  EXPECT_GE(score.team1, 2 * Halves);
  EXPECT_EQ(score.team2, 0);
  RecordProperty("goals", score.team1);
}

TEST(ExampleTeam, AsTeam2BeatsAStillTeam) {
  const Score score = PlayHalves("still_vs_example");
  EXPECT_GE(score.team2, 2 * Halves);
  EXPECT_EQ(score.team1, 0);
  RecordProperty("goals", score.team2);
}

// The short C++ example, one library for both sides, scores from either end.
TEST(ExampleTeam, CppExampleScoresFromBothEnds) {
  const Score asTeam1 = PlayHalves("cpp_vs_still");
  const Score asTeam2 = PlayHalves("still_vs_cpp");
  EXPECT_GT(asTeam1.team1, 0);
  EXPECT_EQ(asTeam1.team2, 0);
  EXPECT_GT(asTeam2.team2, 0);
  EXPECT_EQ(asTeam2.team1, 0);
  RecordProperty("goals", asTeam1.team1 + asTeam2.team2);
}

}  // namespace
}  // namespace vfoot
