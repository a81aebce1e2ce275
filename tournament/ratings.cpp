#include "tournament/ratings.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tournament/splitmix.h"

namespace vfoot::tournament {

namespace {

// Who met whom how often, built once for the fit and all its replays (only
// the scores differ between them): each player's opponents in ascending
// order, as a field of thousands meets few of its pairs.
class Fitter {
 public:
  Fitter(int32_t players, const std::vector<Game>& games) : met_(static_cast<size_t>(players)) {
    std::vector<std::map<int32_t, double>> meetings(met_.size());
    for (const Game& g : games) {
      meetings[g.A][g.B] += 1;
      meetings[g.B][g.A] += 1;
    }
    for (size_t i = 0; i < met_.size(); ++i) met_[i].assign(meetings[i].begin(), meetings[i].end());
  }

  std::vector<double> Fit(const std::vector<Game>& games) const {
    const size_t n = met_.size();
    std::vector<double> wins(n, 0.5);  // the virtual draw
    for (const Game& g : games) {
      wins[g.A] += g.ScoreA;
      wins[g.B] += 1.0 - g.ScoreA;
    }
    // Minorisation-maximisation steps for the strengths; the virtual
    // opponent has strength 1.
    std::vector<double> strength(n, 1.0), next(n);
    for (int iteration = 0; iteration < 10000; ++iteration) {
      double change = 0;
      for (size_t i = 0; i < n; ++i) {
        double sum = 1.0 / (strength[i] + 1.0);
        for (const auto& [j, count] : met_[i]) sum += count / (strength[i] + strength[j]);
        next[i] = wins[i] / sum;
        change = std::max(change, std::fabs(std::log(next[i] / strength[i])));
      }
      strength.swap(next);
      if (change < 1e-10) break;
    }
    std::vector<double> rating(n);
    double mean = 0;
    for (size_t i = 0; i < n; ++i) mean += rating[i] = 400.0 * std::log10(strength[i]);
    mean /= static_cast<double>(std::max<size_t>(n, 1));
    for (double& r : rating) r = r - mean + 1500.0;
    return rating;
  }

 private:
  std::vector<std::vector<std::pair<int32_t, double>>> met_;
};

}  // namespace

std::vector<double> FitRatings(int32_t players, const std::vector<Game>& games) {
  return Fitter(players, games).Fit(games);
}

std::vector<Rating> RateWithIntervals(int32_t players, const std::vector<Game>& games, uint64_t seed,
                                      int32_t resamples) {
  const auto n = static_cast<size_t>(players);
  const Fitter fitter(players, games);
  const std::vector<double> fit = fitter.Fit(games);
  // A replayed game is drawn about as often as the games were, by Laplace's
  // rule of succession: neither no draws nor only draws fix it at 0 or 1.
  double draws = 0;
  for (const Game& g : games) draws += g.ScoreA == 0.5;
  const double drawShare = (draws + 1) / (static_cast<double>(games.size()) + 2);
  // Each game's outcome as the fit expects it: the expected score e of its
  // first player kept, draws taking an equal share from either side.
  struct Odds {
    double Win = 0, Draw = 0;
  };
  std::vector<Odds> odds;
  for (const Game& g : games) {
    const double e = 1.0 / (1.0 + std::pow(10.0, (fit[g.B] - fit[g.A]) / 400.0));
    const double draw = drawShare * 2.0 * std::min(e, 1.0 - e);
    odds.push_back({e - draw / 2, draw});
  }
  std::vector<std::vector<double>> samples(n);
  uint64_t state = seed;
  std::vector<Game> sample = games;
  for (int32_t r = 0; r < resamples && !games.empty(); ++r) {
    for (size_t k = 0; k < games.size(); ++k) {
      // 53 random bits: a uniform double in [0, 1).
      const double u = static_cast<double>(SplitMix64(state) >> 11) * 0x1.0p-53;
      sample[k].ScoreA = u < odds[k].Win ? 1.0 : u < odds[k].Win + odds[k].Draw ? 0.5 : 0.0;
    }
    const std::vector<double> ratings = fitter.Fit(sample);
    for (size_t i = 0; i < n; ++i) samples[i].push_back(ratings[i]);
  }
  std::vector<Rating> out(n);
  for (size_t i = 0; i < n; ++i) {
    out[i].Value = out[i].Low = out[i].High = fit[i];
    if (samples[i].empty()) continue;
    std::sort(samples[i].begin(), samples[i].end());
    const double last = static_cast<double>(samples[i].size() - 1);
    out[i].Low = std::min(fit[i], samples[i][static_cast<size_t>(std::lround(0.025 * last))]);
    out[i].High = std::max(fit[i], samples[i][static_cast<size_t>(std::lround(0.975 * last))]);
  }
  return out;
}

}  // namespace vfoot::tournament
