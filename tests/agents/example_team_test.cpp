// The example team against a team that stands still, from both ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "agent_folders.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

using testing::AgentFolder;
using testing::DefaultMatchFolder;

constexpr int Halves = 20;
constexpr int HalfSeconds = 300;

// The default match folder's files in `dir`, with halves shortened to
// HalfSeconds.
void WriteShortHalfMatch(const testing::ScratchFolder& dir) {
  dir.CopyFrom(DefaultMatchFolder, {"TEAM1.cfg", "TEAM2.cfg"});
  std::ifstream in(DefaultMatchFolder / "arg.cfg");
  std::ostringstream out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    out << (n == 22 ? "Half duration (" + std::to_string(HalfSeconds) + ")" : line) << "\n";
  }
  dir.Write("arg.cfg", out.str());
}

struct Score {
  int32_t team1 = 0;  // goals into the right goal
  int32_t team2 = 0;  // goals into the left goal
};

Score PlayHalves(const char* folder) {
  const testing::ScratchFolder dir;
  WriteShortHalfMatch(dir);
  const AgentTable agents = LoadAgents(AgentFolder(folder));
  EXPECT_NE(agents.Teams[0].Entry, nullptr) << agents.Teams[0].Problem;
  EXPECT_NE(agents.Teams[1].Entry, nullptr) << agents.Teams[1].Problem;
  InProcessTeams teams(agents);
  Score total;
  for (int32_t seed = 1; seed <= Halves; ++seed) {
    LoadOptions options;
    options.Seed = seed;
    auto match = LoadMatch(dir.path(), options);
    match->Agents = teams.Seats();
    while (match->World.State.Half == 1) MatchTick(*match);
    total.team1 += match->World.State.GoalsRight;
    total.team2 += match->World.State.GoalsLeft;
  }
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
