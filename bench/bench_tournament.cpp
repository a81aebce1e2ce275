// Tournament throughput: matches per second with one job and with one job
// per core, measured in the same run. The goal is an efficiency
// (rate with N jobs / (N x rate with one job)) of at least 0.7.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Four entrants, 12 pairings; `seeds` seeds each, short matches, the agents
// sandboxed as a tournament plays them by default, or in-process. The rate
// is the one the tournament reports for playing its matches; the standings
// and pages written afterwards are left out.
double MatchesPerSecond(int32_t jobs, int32_t seeds, bool inProcess, const fs::path& out) {
  const std::string entrants = std::string(VFOOT_ENTRANTS);
  const fs::path said = out.string() + ".err";
  const std::string command = std::string(VFOOT_TOURNAMENT) + " e1=" + entrants + "/example.so c1=" + entrants +
                              "/chaser.so e2=" + entrants + "/example.so c2=" + entrants +
                              "/chaser.so --match " VFOOT_MATCH_DIR " --ticks 4000 --seeds " + std::to_string(seeds) +
                              " --jobs " + std::to_string(jobs) + (inProcess ? " --in-process" : "") + " --out " +
                              out.string() + " >/dev/null 2>" + said.string();
  fs::remove_all(out);
  const int status = std::system(command.c_str());
  std::ifstream in(said);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove_all(out);
  fs::remove(said);
  const auto open = text.rfind(" s (");
  return status == 0 && open != std::string::npos ? std::atof(text.c_str() + open + 4) : 0.0;
}

int32_t Cores() { return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency())); }

fs::path Scratch() { return fs::temp_directory_path() / ("vfoot-bench-tournament-" + std::to_string(::getpid())); }

// With N jobs, about eight matches per job so that the tail does not
// dominate; the one-job rate it is compared with is measured first, in the
// same run. Argument 2: 1 for agents in-process.
void TournamentThroughput(benchmark::State& state) {
  const auto jobs = static_cast<int32_t>(state.range(0));
  const bool inProcess = state.range(1) != 0;
  static const double oneSandboxed = MatchesPerSecond(1, 2, false, Scratch());
  static const double oneInProcess = MatchesPerSecond(1, 2, true, Scratch());
  const double one = inProcess ? oneInProcess : oneSandboxed;
  double rate = 0;
  for (auto _ : state) rate = MatchesPerSecond(jobs, std::max(1, jobs * 8 / 12), inProcess, Scratch());
  if (one == 0 || rate == 0) state.SkipWithError("the tournament program failed");
  state.counters["jobs"] = jobs;
  state.counters["matches/s"] = rate;
  state.counters["matches/s 1 job"] = one;
  state.counters["efficiency"] = one > 0 ? rate / (jobs * one) : 0;
}
BENCHMARK(TournamentThroughput)
    ->ArgsProduct({{1, 2, 4, 8, Cores()}, {0, 1}})
    ->ArgNames({"jobs", "in_process"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
