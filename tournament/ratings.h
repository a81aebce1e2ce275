// Ratings on the Elo scale from a Bradley-Terry fit of all games, with a
// 95 % interval from a parametric bootstrap: the games replayed with the
// outcomes the fit expects.
#pragma once

#include <cstdint>
#include <vector>

namespace vfoot::tournament {

struct Game {
  int32_t A = 0, B = 0;  // player indices
  double ScoreA = 0.5;   // 1 A won, 0.5 a draw, 0 B won
};

struct Rating {
  double Value = 1500, Low = 1500, High = 1500;
};

// Ratings of `players` players averaging 1500; 400 points are odds of 10:1.
// Every player also gets one virtual draw against an average opponent, so
// that a player who won or lost everything still has a finite rating.
std::vector<double> FitRatings(int32_t players, const std::vector<Game>& games);

inline constexpr int32_t BootstrapResamples = 400;

// The fit with its interval: the middle 95 % of the fits to `resamples`
// replays of the games, each game won, drawn or lost with the odds the fit
// gives it (draws as often as they came overall), drawn by a generator
// seeded with `seed`. Resampling the games themselves would give a perfect
// record an interval of no width; replayed, it is as wide as a record of
// that few games deserves, though it ends at the fit on the side no result
// could pass. A pure function of its arguments.
std::vector<Rating> RateWithIntervals(int32_t players, const std::vector<Game>& games, uint64_t seed,
                                      int32_t resamples = BootstrapResamples);

}  // namespace vfoot::tournament
