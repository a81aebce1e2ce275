// Standings: a pure function of the plan and the results that came back,
// whatever order the matches finished in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tournament/match_result.h"
#include "tournament/plan.h"
#include "tournament/ratings.h"

namespace vfoot::tournament {

struct Record {
  int32_t Played = 0, Won = 0, Drawn = 0, Lost = 0;
  int32_t GoalsFor = 0, GoalsAgainst = 0;
  int32_t Points() const { return 3 * Won + Drawn; }
  // One more match: `share` is what it gave (SideShare: 1 won, 0.5 drawn, 0 lost).
  void Add(int32_t scored, int32_t conceded, double share);
};

struct StandingRow {
  int32_t Entrant = 0;  // index in the plan
  std::string Name;
  std::string Sides;    // "both", "1" or "2"
  Record Games;
  tournament::Rating Rating;
  std::map<std::string, int64_t> Faults;  // of its agent, by kind, over all its matches
  int64_t FaultCount = 0;
  int32_t FaultedMatches = 0;  // matches its agent did not finish cleanly
};

struct Standings {
  std::vector<StandingRow> Rows;           // first to last
  // (a, b): a's record against b, by plan index, for the pairs that played
  // (a field of thousands meets few of its pairs).
  std::map<std::pair<int32_t, int32_t>, Record> Pairs;
  Record Pair(int32_t a, int32_t b) const {
    const auto found = Pairs.find({a, b});
    return found == Pairs.end() ? Record{} : found->second;
  }
  std::vector<MatchResult> Results;        // every result that came back, in plan order
  int32_t Scheduled = 0, Played = 0, Failed = 0;
};

// Ordered by points, then goal difference, goals scored, rating and name.
Standings ComputeStandings(const Plan& plan, const std::map<std::string, MatchResult>& results);

// The files written from standings, each as its bytes.
std::string StandingsCsv(const Standings& standings);
std::string HeadToHeadCsv(const Plan& plan, const Standings& standings);
std::string ResultsJsonl(const Standings& standings);
// The table printed at the end of a tournament.
std::string StandingsTable(const Standings& standings);

}  // namespace vfoot::tournament
