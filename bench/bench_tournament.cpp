// Tournament throughput: matches per second with one job and with one job
// per core, measured in the same run. The goal is an efficiency
// (rate with N jobs / (N x rate with one job)) of at least 0.7.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Four entrants, 12 pairings; `seeds` seeds each, short matches with the
// agents sandboxed, as a tournament plays them by default.
double MatchesPerSecond(int32_t jobs, int32_t seeds, const fs::path& out) {
  const std::string entrants = std::string(VFOOT_ENTRANTS);
  const std::string command = std::string(VFOOT_TOURNAMENT) + " e1=" + entrants + "/example.so c1=" + entrants +
                              "/chaser.so e2=" + entrants + "/example.so c2=" + entrants +
                              "/chaser.so --match " VFOOT_MATCH_DIR " --ticks 4000 --seeds " +
                              std::to_string(seeds) + " --jobs " + std::to_string(jobs) + " --out " + out.string() +
                              " >/dev/null 2>&1";
  fs::remove_all(out);
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(out);
  return status == 0 ? 12.0 * seeds / seconds : 0.0;
}

int32_t Cores() { return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency())); }

fs::path Scratch() { return fs::temp_directory_path() / ("vfoot-bench-tournament-" + std::to_string(::getpid())); }

// With N jobs, about eight matches per job so that the tail does not
// dominate; the one-job rate it is compared with is measured first, in the
// same run.
void TournamentThroughput(benchmark::State& state) {
  const auto jobs = static_cast<int32_t>(state.range(0));
  static const double one = MatchesPerSecond(1, 1, Scratch());
  double rate = 0;
  for (auto _ : state) rate = MatchesPerSecond(jobs, std::max(1, jobs * 8 / 12), Scratch());
  if (one == 0 || rate == 0) state.SkipWithError("the tournament program failed");
  state.counters["jobs"] = jobs;
  state.counters["matches/s"] = rate;
  state.counters["matches/s 1 job"] = one;
  state.counters["efficiency"] = one > 0 ? rate / (jobs * one) : 0;
}
BENCHMARK(TournamentThroughput)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(Cores())
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
