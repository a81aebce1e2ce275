// Standings from results: counts, order, faults, and failed matches left out.
#include <gtest/gtest.h>

#include "tournament/standings.h"

namespace vfoot::tournament {
namespace {

// Gives ComputeStandings hand-made results for a plan of three entrants and one seed per pair,
// then checks the table that comes back. The constructor fills plan_, and each Score call files
// one result in results_ under its job's id. A test therefore scores its matches first and
// computes the standings afterwards. No match is played, so the goals and faults are exactly those
// the test writes.
class StandingsOf : public ::testing::Test {
 protected:
  StandingsOf() {
    Settings settings;
    settings.SeedsPerPair = 1;
    plan_ = MakePlan({{"a", "/a", "1", true, true}, {"b", "/b", "2", true, true}, {"c", "/c", "3", true, true}},
                     settings);
  }
  // Match `index` of the plan ended g1:g2.
  void Score(size_t index, int32_t g1, int32_t g2, std::map<std::string, int64_t> faults1 = {}) {
    const MatchJob& job = plan_.Matches[index];
    MatchResult r;
    r.Id = job.Id;
    r.Team1 = plan_.Entrants[job.Team1].Name;
    r.Team2 = plan_.Entrants[job.Team2].Name;
    r.Sides[0].Goals = g1;
    r.Sides[1].Goals = g2;
    // Tested before the move below, after which the map can no longer be relied on to hold its
    // entries.
    if (!faults1.empty()) r.Sides[0].Status = "faulted";
    r.Sides[0].Faults = std::move(faults1);
    results_[job.Id] = r;
  }
  const StandingRow& Row(const Standings& s, const std::string& name) {
    for (const StandingRow& row : s.Rows) {
      if (row.Name == name) return row;
    }
    throw std::runtime_error("no row " + name);
  }
  Plan plan_;
  std::map<std::string, MatchResult> results_;
};

TEST_F(StandingsOf, CountsEveryMatchFromBothSides) {
  // Schedule: a-b, b-a, a-c, c-a, b-c, c-b.
  Score(0, 2, 0);
  Score(1, 1, 1);
  // Four faults in one match: a's FaultCount becomes 4 but its FaultedMatches only 1.
  Score(2, 0, 3, {{"exception", 4}});
  Score(3, 0, 0);
  Score(4, 1, 0);
  results_["0006"] = FailedResult(plan_, plan_.Matches[5], "vfoot-match was killed by signal 9 (Killed)");
  const Standings s = ComputeStandings(plan_, results_);
  EXPECT_EQ(s.Played, 5);
  EXPECT_EQ(s.Failed, 1);
  const StandingRow& a = Row(s, "a");
  EXPECT_EQ(a.Games.Played, 4);
  EXPECT_EQ(a.Games.Won, 1);
  EXPECT_EQ(a.Games.Drawn, 2);
  EXPECT_EQ(a.Games.Lost, 1);
  // 2 + 1 + 0 + 0 scored and 0 + 1 + 3 + 0 conceded; in b-a and c-a, a's goals are the second
  // number.
  EXPECT_EQ(a.Games.GoalsFor, 3);
  EXPECT_EQ(a.Games.GoalsAgainst, 4);
  EXPECT_EQ(a.FaultCount, 4);
  EXPECT_EQ(a.FaultedMatches, 1);
  EXPECT_EQ(Row(s, "c").Games.Played, 3) << "the failed match counts for nobody";
  const Record ab = s.Pair(0, 1);
  EXPECT_EQ(ab.Played, 2);
  EXPECT_EQ(ab.Won, 1);
  EXPECT_EQ(s.Pair(1, 0).Lost, 1);
  // a has 5 points; b and c have 4 each, and c the better goal difference.
  EXPECT_EQ(s.Rows[0].Name, "a");
  // c has goals 3:1 and b 2:3, so +2 stands above -1.
  EXPECT_EQ(s.Rows[1].Name, "c");
  EXPECT_EQ(s.Rows[2].Name, "b");
  // The failed match stays in Results although Played leaves it out.
  EXPECT_EQ(s.Results.size(), 6u);
}

TEST_F(StandingsOf, TiesFallBackToTheName) {
  // Every entrant gets four draws and goals 4:4, so only the name is left to order them.
  for (size_t k = 0; k < plan_.Matches.size(); ++k) Score(k, 1, 1);
  const Standings s = ComputeStandings(plan_, results_);
  EXPECT_EQ(s.Rows[0].Name, "a");
  EXPECT_EQ(s.Rows[2].Name, "c");
  EXPECT_EQ(StandingsCsv(s).substr(0, 5), "name,");
}

}  // namespace
}  // namespace vfoot::tournament
