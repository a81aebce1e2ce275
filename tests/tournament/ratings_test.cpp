// The rating fit and its bootstrap interval.
#include <gtest/gtest.h>

#include <cmath>

#include "tournament/ratings.h"

namespace vfoot::tournament {
namespace {

std::vector<Game> Repeat(const std::vector<Game>& games, int times) {
  std::vector<Game> out;
  for (int k = 0; k < times; ++k) out.insert(out.end(), games.begin(), games.end());
  return out;
}

TEST(FitRatings, OrdersByResultsAndAveragesFifteenHundred) {
  // 0 beats 1 beats 2; 0 and 2 draw once.
  const auto r = FitRatings(3, Repeat({{0, 1, 1.0}, {1, 2, 1.0}, {0, 2, 1.0}, {2, 0, 0.5}}, 3));
  EXPECT_GT(r[0], r[1]);
  EXPECT_GT(r[1], r[2]);
  EXPECT_NEAR((r[0] + r[1] + r[2]) / 3, 1500, 1e-9);
  // Winning every game keeps a finite rating, and more of them give a higher one.
  const auto few = FitRatings(2, {{0, 1, 1.0}});
  const auto many = FitRatings(2, Repeat({{0, 1, 1.0}}, 20));
  EXPECT_TRUE(std::isfinite(many[0]));
  EXPECT_GT(many[0], few[0]);
  // Even results: even ratings.
  const auto even = FitRatings(2, {{0, 1, 1.0}, {1, 0, 1.0}, {0, 1, 0.5}});
  EXPECT_NEAR(even[0], even[1], 1e-9);
}

TEST(RateWithIntervals, HoldsTheFitAndIsAFunctionOfItsSeed) {
  const auto games = Repeat({{0, 1, 1.0}, {1, 0, 0.5}, {0, 2, 1.0}, {2, 1, 0.0}}, 4);
  const auto rated = RateWithIntervals(3, games, 11);
  const auto fit = FitRatings(3, games);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rated[i].Value, fit[i]);
    EXPECT_LT(rated[i].Low, rated[i].Value);
    EXPECT_GT(rated[i].High, rated[i].Value);
  }
  const auto again = RateWithIntervals(3, games, 11);
  const auto other = RateWithIntervals(3, games, 12);
  EXPECT_EQ(again[0].Low, rated[0].Low);
  EXPECT_NE(other[0].Low, rated[0].Low);
  // More games, narrower intervals.
  const auto more = RateWithIntervals(3, Repeat(games, 8), 11);
  EXPECT_LT(more[0].High - more[0].Low, rated[0].High - rated[0].Low);
  // No games: everyone at 1500 with no spread.
  const auto none = RateWithIntervals(2, {}, 1);
  EXPECT_EQ(none[0].Low, 1500);
  EXPECT_EQ(none[1].High, 1500);
}

// Every game alike (a perfect record, or nothing but draws): resampling the
// games would give every resample the same fit and an interval of no width.
TEST(RateWithIntervals, AlikeGamesStillLeaveDoubt) {
  for (const double score : {1.0, 0.5}) {
    const auto six = RateWithIntervals(2, Repeat({{0, 1, score}, {1, 0, 1.0 - score}}, 3), 5);
    const auto sixty = RateWithIntervals(2, Repeat({{0, 1, score}, {1, 0, 1.0 - score}}, 30), 5);
    const double width = six[0].High - six[0].Low, narrower = sixty[0].High - sixty[0].Low;
    EXPECT_TRUE(std::isfinite(six[0].Value)) << score;
    EXPECT_GT(width, 50) << score;
    EXPECT_LT(narrower, width) << score;
    EXPECT_GT(narrower, 0) << score;
  }
  const auto perfect = RateWithIntervals(2, Repeat({{0, 1, 1.0}}, 6), 5);
  EXPECT_LT(perfect[0].Low, perfect[0].Value) << "it may have been lucky";
}

// Two players' fits mirror each other about 1500, so one's interval is the
// other's turned round: the low end of one at the 2.5 % point, the high end
// of the other at the 97.5 % point. Each end at its own share of the
// replays: a narrower or lopsided interval breaks the mirror.
TEST(RateWithIntervals, SpansTheMiddleOfTheReplaysOnBothSides) {
  const auto games = Repeat({{0, 1, 1.0}, {1, 0, 0.5}, {0, 1, 0.0}, {1, 0, 0.0}, {0, 1, 0.5}}, 3);
  const auto r = RateWithIntervals(2, games, 9);
  EXPECT_NEAR(r[0].Low + r[1].High, 3000, 1e-6);
  EXPECT_NEAR(r[0].High + r[1].Low, 3000, 1e-6);
  EXPECT_GT(r[0].High - r[0].Value, 20);
  EXPECT_GT(r[0].Value - r[0].Low, 20);
}

}  // namespace
}  // namespace vfoot::tournament
