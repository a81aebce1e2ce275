// Swiss and ladder rounds paired from the results so far: whole rounds,
// no repeats, byes shared out, pairs of near standing, and a schedule that
// grows only when a round is complete.
#include <gtest/gtest.h>

#include <set>

#include "tournament/rounds.h"

namespace vfoot::tournament {
namespace {

Plan Field(Format format, int32_t entrants, int32_t rounds, uint64_t masterSeed = 3) {
  std::vector<Entrant> field;
  for (int32_t e = 0; e < entrants; ++e) field.push_back({"e" + std::to_string(e), "/e", "0", true, true});
  Settings settings;
  settings.Format = format;
  settings.Rounds = rounds;
  settings.SeedsPerPair = format == Format::Ladder ? 1 : 2;
  settings.MasterSeed = masterSeed;
  return MakePlan(field, settings);
}

// Every match of the last round played: the entrant of the lower index wins
// by the difference of the indices, so standings and ratings spread out.
void PlayLastRound(const Plan& plan, std::map<std::string, MatchResult>& results) {
  for (const MatchJob& job : plan.Matches) {
    if (job.Round != RoundsPaired(plan)) continue;
    MatchResult& r = results[job.Id];
    r.Id = job.Id;
    r.Sides[0].Goals = std::max(0, job.Team2 - job.Team1);
    r.Sides[1].Goals = std::max(0, job.Team1 - job.Team2);
  }
}

Plan PlayedThrough(Plan plan, std::map<std::string, MatchResult>& results) {
  for (;;) {
    PlayLastRound(plan, results);
    if (ExtendSchedule(plan, results) == 0) return plan;
  }
}

using Pair = std::pair<int32_t, int32_t>;
Pair Met(const MatchJob& m) { return {std::min(m.Team1, m.Team2), std::max(m.Team1, m.Team2)}; }

struct Case {
  Format Kind;
  int32_t Entrants, Rounds;
};

class EveryRound : public ::testing::TestWithParam<Case> {};

// Each entrant plays at most once a round (a Swiss pairing on both sides, a
// ladder pairing once); an odd field sits a different entrant out each
// round; no pair meets twice while another pairing could avoid it.
TEST_P(EveryRound, PairsEachEntrantOnceAndNeverRepeats) {
  const Case c = GetParam();
  std::map<std::string, MatchResult> results;
  const Plan plan = PlayedThrough(Field(c.Kind, c.Entrants, c.Rounds), results);
  ASSERT_EQ(RoundsPaired(plan), c.Rounds);
  const size_t perPairing = c.Kind == Format::Swiss ? 4 : 1;  // both sides, two seeds
  std::set<Pair> pairings;
  std::set<int32_t> satOut;
  for (int32_t round = 1; round <= c.Rounds; ++round) {
    std::map<int32_t, int32_t> plays;
    std::set<Pair> thisRound;
    size_t matches = 0;
    for (const MatchJob& m : plan.Matches) {
      if (m.Round != round) continue;
      ++matches;
      ++plays[m.Team1];
      ++plays[m.Team2];
      thisRound.insert(Met(m));
    }
    EXPECT_EQ(matches, thisRound.size() * perPairing) << "round " << round;
    EXPECT_EQ(thisRound.size(), static_cast<size_t>(c.Entrants / 2)) << "round " << round;
    for (const auto& [entrant, count] : plays) EXPECT_EQ(count, static_cast<int32_t>(perPairing)) << entrant;
    for (int32_t e = 0; e < c.Entrants; ++e) {
      if (!plays.contains(e)) {
        EXPECT_TRUE(satOut.insert(e).second) << e << " sat out twice";
      }
    }
    for (const Pair& p : thisRound) EXPECT_TRUE(pairings.insert(p).second) << p.first << "-" << p.second << " again";
  }
  // Ids run on from round to round.
  for (size_t k = 0; k < plan.Matches.size(); ++k) EXPECT_EQ(plan.Matches[k].Id, MatchId(k));
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryRound,
                         ::testing::Values(Case{Format::Swiss, 8, 7}, Case{Format::Swiss, 7, 7},
                                           Case{Format::Swiss, 40, 6}, Case{Format::Ladder, 9, 5},
                                           Case{Format::Ladder, 200, 8}));

// After one round the winners meet the winners: the two leaders on points
// (Swiss) or on rating (ladder) make the first pairing; a ladder's pairs
// stay near each other in the order.
TEST(PairRound, PairsByStandingAfterTheFirstRound) {
  for (const Format kind : {Format::Swiss, Format::Ladder}) {
    std::map<std::string, MatchResult> results;
    Plan plan = Field(kind, 16, 2);
    PlayLastRound(plan, results);
    std::set<int32_t> winners;
    for (const MatchJob& m : plan.Matches) winners.insert(std::min(m.Team1, m.Team2));
    ASSERT_EQ(ExtendSchedule(plan, results), 1);
    const auto second = std::find_if(plan.Matches.begin(), plan.Matches.end(), [](auto& m) { return m.Round == 2; });
    for (auto m = second; m != plan.Matches.end(); ++m) {
      EXPECT_EQ(winners.contains(m->Team1), winners.contains(m->Team2)) << m->Id << ": a winner met a loser";
    }
  }
}

TEST(PairRound, FollowsFromTheMasterSeedAndTheResults) {
  std::map<std::string, MatchResult> none;
  const Plan a = Field(Format::Swiss, 10, 3, 3), again = Field(Format::Swiss, 10, 3, 3);
  const Plan other = Field(Format::Swiss, 10, 3, 4);
  EXPECT_EQ(PlanToJson(a), PlanToJson(again));
  EXPECT_NE(PlanToJson(a)["matches"], PlanToJson(other)["matches"]);
  // A round once paired reads back as written; a later round that names
  // another match, entrant or seed, or says more, is refused.
  std::map<std::string, MatchResult> results;
  const Plan played = PlayedThrough(a, results);
  EXPECT_EQ(PlanToJson(PlanFromJson(PlanToJson(played).dump())), PlanToJson(played));
  for (const auto& [key, value] : std::vector<std::pair<std::string, nlohmann::ordered_json>>{
           {"seed", 7}, {"id", "0001"}, {"team1", "nobody"}, {"round", 1}, {"note", "more"}}) {
    auto tampered = PlanToJson(played);
    tampered["matches"].back()[key] = value;
    EXPECT_THROW(PlanFromJson(tampered.dump()), TournamentError) << key;
  }
}

// A round is paired only from complete results: a missing or failed match
// of the last round holds the next one back.
TEST(ExtendSchedule, WaitsForEveryResultOfTheRound) {
  for (const bool failed : {false, true}) {
    Plan plan = Field(Format::Swiss, 6, 3);
    std::map<std::string, MatchResult> results;
    PlayLastRound(plan, results);
    const std::string last = plan.Matches.back().Id;
    if (failed) {
      results[last].Failed = true;
    } else {
      results.erase(last);
    }
    EXPECT_EQ(ExtendSchedule(plan, results), 0) << failed;
    EXPECT_EQ(RoundsPaired(plan), 1);
  }
  Plan roundRobin = Field(Format::RoundRobin, 4, 0);
  std::map<std::string, MatchResult> results;
  EXPECT_EQ(ExtendSchedule(roundRobin, results), 0);
}

// Entrants that play one side only are paired only with those that can
// play the other; one that can meet nobody sits out.
TEST(PairRound, KeepsToTheSidesEntrantsPlay) {
  std::vector<Entrant> field = {{"one", "/1", "1", true, false}, {"two", "/2", "2", true, false},
                                {"both", "/3", "3", true, true}, {"back", "/4", "4", false, true}};
  Settings settings;
  settings.Format = Format::Ladder;
  settings.Rounds = 3;
  settings.SeedsPerPair = 1;
  std::map<std::string, MatchResult> results;
  const Plan plan = PlayedThrough(MakePlan(field, settings), results);
  for (const MatchJob& m : plan.Matches) {
    EXPECT_TRUE(plan.Entrants[m.Team1].Team1 && plan.Entrants[m.Team2].Team2) << m.Id;
  }
  EXPECT_EQ(RoundsPaired(plan), 3);
}

}  // namespace
}  // namespace vfoot::tournament
