// The rounds of a Swiss or ladder tournament, each paired from the results
// of the rounds before it: so the schedule grows as results come back, and
// is the same whichever host played which match, in whatever order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tournament/match_result.h"
#include "tournament/plan.h"

namespace vfoot::tournament {

// The matches of round `round` (1, 2, ...), from the good results of the
// earlier rounds' matches in `results`; their ids follow the plan's last.
//
// The entrants are placed (Swiss: points, then goal difference, then goals
// scored; ladder: the rating fitted to the results so far), ties broken by
// a draw from the master seed, and paired from the top down, each with the
// nearest one below it that it has not met. When the entrants are odd in
// number, the lowest placed of those who sat out fewest rounds sits this
// one out. Only when no pairing of the whole field avoids a repeat (a long
// ladder) does a pair meet again, the fewest times it can. A Swiss pairing
// plays every seed on both sides (the sides its entrants can play); a
// ladder pairing plays one match, with the round's seed, team 1 being the
// entrant that has played team 1 less often.
std::vector<MatchJob> PairRound(const Plan& plan, const std::map<std::string, MatchResult>& results, int32_t round);

// The rounds of a Swiss or ladder plan, and how many of them are paired.
int32_t RoundsInAll(const Settings& settings);
int32_t RoundsPaired(const Plan& plan);

// Pairs the next rounds while every match of the last paired round has a
// good result in `results`; returns how many rounds it added. A round robin
// is never extended.
int32_t ExtendSchedule(Plan& plan, const std::map<std::string, MatchResult>& results);

}  // namespace vfoot::tournament
