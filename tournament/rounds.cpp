/*
 * Pairs the rounds of a Swiss or ladder tournament out of the matches already scheduled and their
 * results. ExtendSchedule adds rounds while the last one is complete, asking PairRound for each.
 * PairRound gathers the past with Before, ranks the field with Placed, takes one entrant out if
 * the number is odd, and lets Pairer find the partners. No state is kept between calls, so the
 * same plan and results give the same round again.
 */
#include "tournament/rounds.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <tuple>

#include "tournament/ratings.h"
#include "tournament/splitmix.h"
#include "tournament/standings.h"

namespace vfoot::tournament {
namespace {

// What the earlier rounds say about each entrant.
struct Standing {
  Record Games;  // its good results, counted as the standings count them
  int32_t AsTeam1 = 0, Byes = 0;
};

struct History {
  std::vector<Standing> Entrants;
  std::map<std::pair<int32_t, int32_t>, int32_t> Met;  // rounds in which (lower, higher) met
  int32_t MostMet = 0;
  std::vector<Game> Games;
  int32_t TimesMet(int32_t a, int32_t b) const {
    const auto found = Met.find({std::min(a, b), std::max(a, b)});
    return found == Met.end() ? 0 : found->second;
  }
};

History Before(const Plan& plan, const std::map<std::string, MatchResult>& results, int32_t round) {
  History h;
  h.Entrants.resize(plan.Entrants.size());
  std::set<std::tuple<int32_t, int32_t, int32_t>> meetings;  // (lower, higher, round)
  std::set<std::pair<int32_t, int32_t>> played;             // (entrant, round)
  for (const MatchJob& job : plan.Matches) {
    if (job.Round >= round) continue;
    const int32_t low = std::min(job.Team1, job.Team2), high = std::max(job.Team1, job.Team2);
    // A meeting counts once a round however many matches it has: two seeds on both sides make four
    // jobs, but Met rises by 1.
    if (meetings.insert({low, high, job.Round}).second) h.MostMet = std::max(h.MostMet, ++h.Met[{low, high}]);
    played.insert({job.Team1, job.Round});
    played.insert({job.Team2, job.Round});
    ++h.Entrants[job.Team1].AsTeam1;
    const auto found = results.find(job.Id);
    // The sides and meetings above count as soon as a match is scheduled; goals, points and the
    // games for the ratings need a good result.
    if (found == results.end() || found->second.Failed) continue;
    const MatchResult& r = found->second;
    const int32_t seat[2] = {job.Team1, job.Team2};
    for (int k = 0; k < 2; ++k) {
      h.Entrants[seat[k]].Games.Add(r.Sides[k].Goals, r.Sides[1 - k].Goals, SideShare(r, k));
    }
    h.Games.push_back({job.Team1, job.Team2, SideShare(r, 0)});
  }
  for (size_t e = 0; e < plan.Entrants.size(); ++e) {
    int32_t rounds = 0;
    for (int32_t r = 1; r < round; ++r) rounds += played.contains({static_cast<int32_t>(e), r});
    // Before round 4 three rounds have passed, so an entrant scheduled in two of them has 3 - 2 =
    // 1 bye. A failed match is not a bye.
    h.Entrants[e].Byes = round - 1 - rounds;
  }
  return h;
}

bool CanMeet(const Entrant& a, const Entrant& b) { return (a.Team1 && b.Team2) || (b.Team1 && a.Team2); }

// Pairs `order` (best first) top down, each entrant with the nearest one
// below it met at most `most` times. Depth first, so a pairing that leaves
// the last entrants unpairable is undone; `steps` bounds the search.
class Pairer {
 public:
  // Plan and history are held by reference and must outlive the Pairer.
  Pairer(const Plan& plan, const History& history, std::vector<int32_t> order)
      : plan_(plan), history_(history), order_(std::move(order)), used_(order_.size(), false) {}

  std::vector<std::pair<int32_t, int32_t>> Pair() {
    // Beyond MostMet meetings restrict nothing more.
    for (int32_t most = 0; most <= history_.MostMet; ++most) {
      // Each limit gets the full number of steps and a clean slate.
      steps_ = 0;
      pairs_.clear();
      std::fill(used_.begin(), used_.end(), false);
      if (Search(0, most)) return pairs_;
    }
    // No pairing of everyone (the sides they play forbid it, or the search
    // gave up): each takes the nearest free one it can meet, if any.
    pairs_.clear();
    std::fill(used_.begin(), used_.end(), false);
    for (size_t i = 0; i < order_.size(); ++i) {
      for (size_t k = i + 1; k < order_.size() && !used_[i]; ++k) {
        if (used_[k] || !CanMeet(plan_.Entrants[order_[i]], plan_.Entrants[order_[k]])) continue;
        used_[i] = used_[k] = true;
        pairs_.emplace_back(order_[i], order_[k]);
      }
    }
    return pairs_;
  }

 private:
  // Pairs the first free entrant at or after `from`, then the rest by recursion. On failure it
  // restores used_ and pairs_ as it found them, which the caller's next attempt relies on.
  bool Search(size_t from, int32_t most) {
    while (from < order_.size() && used_[from]) ++from;
    if (from == order_.size()) return true;
    used_[from] = true;
    const int32_t a = order_[from];
    // Once the steps are used up every level stops trying and the search unwinds as failed. For 10
    // entrants the bound is 64 * 10 + 4096 = 4736 tried pairs.
    for (size_t k = from + 1; k < order_.size() && steps_ < StepLimit(); ++k) {
      const int32_t b = order_[k];
      if (used_[k] || !CanMeet(plan_.Entrants[a], plan_.Entrants[b]) || history_.TimesMet(a, b) > most) continue;
      ++steps_;
      used_[k] = true;
      pairs_.emplace_back(a, b);
      if (Search(from + 1, most)) return true;
      pairs_.pop_back();
      used_[k] = false;
    }
    used_[from] = false;
    return false;
  }
  size_t StepLimit() const { return 64 * order_.size() + 4096; }

  const Plan& plan_;
  const History& history_;
  // Declared before used_, whose size is taken from it during construction.
  std::vector<int32_t> order_;
  std::vector<bool> used_;
  std::vector<std::pair<int32_t, int32_t>> pairs_;
  size_t steps_ = 0;
};

// The entrants best first by `better`, ties by a draw from the master seed.
std::vector<int32_t> Placed(const Plan& plan, const std::function<int(int32_t, int32_t)>& compare) {
  std::vector<uint64_t> draw(plan.Entrants.size());
  for (size_t e = 0; e < draw.size(); ++e) {
    // The state is made afresh from the seed and the entrant's index, so a draw doesn't depend on
    // the order of calls or on results.
    uint64_t state = plan.Settings.MasterSeed ^ (0xa0761d6478bd642full * (e + 1));
    draw[e] = SplitMix64(state);
  }
  std::vector<int32_t> order(plan.Entrants.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    if (const int c = compare(a, b); c != 0) return c > 0;
    // Equal draws fall back to the index, so no two entrants compare equal and the sort has just
    // one outcome.
    return draw[a] != draw[b] ? draw[a] < draw[b] : a < b;
  });
  return order;
}

template <typename T>
int Compare(T a, T b) {
  return a > b ? 1 : a < b ? -1 : 0;
}

}  // namespace

int32_t RoundsInAll(const Settings& settings) {
  return settings.Format == Format::RoundRobin ? 0 : settings.Rounds;
}

int32_t RoundsPaired(const Plan& plan) {
  int32_t paired = 0;
  for (const MatchJob& job : plan.Matches) paired = std::max(paired, job.Round);
  return paired;
}

std::vector<MatchJob> PairRound(const Plan& plan, const std::map<std::string, MatchResult>& results, int32_t round) {
  const History history = Before(plan, results, round);
  const bool ladder = plan.Settings.Format == Format::Ladder;
  std::vector<int32_t> order;
  if (ladder) {
    const std::vector<double> rating = FitRatings(static_cast<int32_t>(plan.Entrants.size()), history.Games);
    order = Placed(plan, [&](int32_t a, int32_t b) { return Compare(rating[a], rating[b]); });
  } else {
    order = Placed(plan, [&](int32_t a, int32_t b) {
      const Record &x = history.Entrants[a].Games, &y = history.Entrants[b].Games;
      if (const int c = Compare(x.Points(), y.Points())) return c;
      if (const int c = Compare(x.GoalsFor - x.GoalsAgainst, y.GoalsFor - y.GoalsAgainst)) return c;
      return Compare(x.GoalsFor, y.GoalsFor);
    });
  }
  // Whoever can meet nobody plays nobody; of an odd field, one sits out.
  std::erase_if(order, [&](int32_t a) {
    return std::none_of(plan.Entrants.begin(), plan.Entrants.end(),
                        [&](const Entrant& b) { return &b != &plan.Entrants[a] && CanMeet(plan.Entrants[a], b); });
  });
  if (order.size() % 2 == 1) {
    size_t out = order.size() - 1;
    // Goes from the last place up and moves only for strictly fewer byes. With byes 0, 1, 1 from
    // first to last, the first sits out; with 1, 1, 1 the last does.
    for (size_t k = order.size(); k-- > 0;) {
      if (history.Entrants[order[k]].Byes < history.Entrants[order[out]].Byes) out = k;
    }
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(out));
  }

  std::vector<MatchJob> jobs;
  auto add = [&](int32_t one, int32_t two, int32_t seed) {
    // Ids count on from the plan's matches, so the caller has to append these jobs in this order
    // before pairing another round.
    jobs.push_back({MatchId(plan.Matches.size() + jobs.size()), one, two, seed, round});
  };
  const auto pairs = Pairer(plan, history, order).Pair();
  if (ladder) {
    // The seeds are used in turn: with three of them, round 4 takes the first again.
    const int32_t seed = plan.Seeds[static_cast<size_t>(round - 1) % plan.Seeds.size()];
    for (const auto& [a, b] : pairs) {
      const Entrant &x = plan.Entrants[a], &y = plan.Entrants[b];
      bool aFirst = x.Team1 && y.Team2;
      if (aFirst && y.Team1 && x.Team2) {
        const int32_t ax = history.Entrants[a].AsTeam1, bx = history.Entrants[b].AsTeam1;
        // Reached only if both can play either side. If they were team 1 equally often, the higher
        // placed one gets it in odd rounds and the other in even ones.
        aFirst = ax != bx ? ax < bx : round % 2 == 1;
      }
      aFirst ? add(a, b, seed) : add(b, a, seed);
    }
  } else {
    for (const int32_t seed : plan.Seeds) {
      for (const auto& [a, b] : pairs) {
        // If both entrants play both sides, each seed gives two matches with the sides swapped.
        if (plan.Entrants[a].Team1 && plan.Entrants[b].Team2) add(a, b, seed);
        if (plan.Entrants[b].Team1 && plan.Entrants[a].Team2) add(b, a, seed);
      }
    }
  }
  return jobs;
}

int32_t ExtendSchedule(Plan& plan, const std::map<std::string, MatchResult>& results) {
  int32_t added = 0;
  // RoundsInAll is 0 for a round robin, so the loop never starts for one. Several rounds can be
  // added in one call when `results` already covers them, as with a plan built again from stored
  // results.
  for (int32_t paired = RoundsPaired(plan); paired > 0 && paired < RoundsInAll(plan.Settings); ++paired) {
    for (const MatchJob& job : plan.Matches) {
      if (job.Round != paired) continue;
      const auto found = results.find(job.Id);
      // A missing or failed match holds back the next round, whose pairing would otherwise change
      // once that match is played.
      if (found == results.end() || found->second.Failed) return added;
    }
    std::vector<MatchJob> next = PairRound(plan, results, paired + 1);
    if (next.empty()) break;
    plan.Matches.insert(plan.Matches.end(), next.begin(), next.end());
    ++added;
  }
  return added;
}

}  // namespace vfoot::tournament
