// Tournament throughput: matches per second with one job and with one job
// per core, measured in the same run. The goal is an efficiency
// (rate with N jobs / (N x rate with one job)) of at least 0.8 on an idle
// machine, read beside the machine's own (MachineParallelism).
//
// A lone sandboxed match busy-waits on three processors (runner and two
// hosts); with more matches than that allows, each match keeps to one
// processor and its sides sleep-wait. So the crowded sandboxed runs also
// report an efficiency per core: against one job held to a single processor,
// the way each of their matches plays.
//
// Two measurements of the machine itself sit beside it, because they bound
// what any tournament can reach here: how well plain arithmetic of the kind
// a tick does scales over the processors, and what one hand-over between two
// processes sharing a processor costs (a crowded sandboxed match pays a few
// of them every tick, where a lone one busy-waits on processors of its own).
//
// The hand-overs cost the same whatever the agents do, so the efficiency
// grows with the time an agent spends per call; the planners' run shows it
// for agents that think a few microseconds a call.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/regular_file.h"
#include "sandbox/channel.h"
#include "tournament/cores.h"
#include "tournament/ratings.h"

namespace {

namespace fs = std::filesystem;

// The entrants: the sample teams, which answer a call in a fraction of a
// microsecond, or four planning teams, a few microseconds a call.
enum class Entrants { Samples, Planners };

std::string EntrantList(Entrants which) {
  if (which == Entrants::Planners) {
    const std::string planner = std::string(VFOOT_PLANNING);
    return "p1=" + planner + " p2=" + planner + " p3=" + planner + " p4=" + planner;
  }
  const std::string entrants = std::string(VFOOT_ENTRANTS);
  return "e1=" + entrants + "/example.so c1=" + entrants + "/chaser.so e2=" + entrants + "/example.so c2=" +
         entrants + "/chaser.so";
}

// Four entrants, 12 pairings; `seeds` seeds each, short matches, the agents
// sandboxed as a tournament plays them by default, or in-process. The rate
// is the one the tournament reports for playing its matches; the standings
// and pages written afterwards are left out.
double MatchesPerSecond(int32_t jobs, int32_t seeds, bool inProcess, const fs::path& out,
                        Entrants which = Entrants::Samples) {
  const fs::path said = out.string() + ".err";
  const std::string command = std::string(VFOOT_TOURNAMENT) + " " + EntrantList(which) +
                              " --match " VFOOT_MATCH_DIR " --ticks 4000 --seeds " + std::to_string(seeds) +
                              " --jobs " + std::to_string(jobs) + (inProcess ? " --in-process" : "") + " --out " +
                              out.string() + " >/dev/null 2>" + said.string();
  fs::remove_all(out);
  const int status = std::system(command.c_str());
  const std::string text = vfoot::ReadRegularFile(said).value_or("");
  fs::remove_all(out);
  fs::remove(said);
  const auto open = text.rfind(" s (");
  return status == 0 && open != std::string::npos ? std::atof(text.c_str() + open + 4) : 0.0;
}

// As many as the tournament takes for its default --jobs.
int32_t Cores() { return static_cast<int32_t>(vfoot::tournament::UsableCpus().size()); }

void PinToFirstCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(vfoot::tournament::UsableCpus().front(), &set);
  ::sched_setaffinity(0, sizeof set, &set);
}

// The one-job rate with the tournament (and so its matches) allowed a single
// processor: the tournament sees one core and plays as when crowded.
double OneJobOneCpu(const fs::path& out) {
  cpu_set_t all;
  CPU_ZERO(&all);
  if (::sched_getaffinity(0, sizeof all, &all) != 0) return 0;
  PinToFirstCpu();
  const double rate = MatchesPerSecond(1, 2, false, out);
  ::sched_setaffinity(0, sizeof all, &all);
  return rate;
}

// The rate with `jobs` jobs beside the one-job rate, and their efficiency;
// a rate of 0 is a tournament that failed.
void ReportEfficiency(benchmark::State& state, int32_t jobs, double rate, double one) {
  if (one == 0 || rate == 0) state.SkipWithError("the tournament program failed");
  state.counters["jobs"] = jobs;
  state.counters["matches/s"] = rate;
  state.counters["matches/s 1 job"] = one;
  state.counters["efficiency"] = one > 0 ? rate / (jobs * one) : 0;
  state.counters["goal_efficiency_min"] = 0.8;
}

fs::path Scratch() { return fs::temp_directory_path() / ("vfoot-bench-tournament-" + std::to_string(::getpid())); }

// With N jobs, about eight matches per job so that the tail does not
// dominate; the one-job rate it is compared with is measured first, in the
// same run. Argument 2: 1 for agents in-process.
void TournamentThroughput(benchmark::State& state) {
  const auto jobs = static_cast<int32_t>(state.range(0));
  const bool inProcess = state.range(1) != 0;
  static const double oneSandboxed = MatchesPerSecond(1, 2, false, Scratch());
  static const double oneInProcess = MatchesPerSecond(1, 2, true, Scratch());
  static const double oneSandboxedOneCpu = OneJobOneCpu(Scratch());
  const double one = inProcess ? oneInProcess : oneSandboxed;
  double rate = 0;
  for (auto _ : state) rate = MatchesPerSecond(jobs, std::max(1, jobs * 8 / 12), inProcess, Scratch());
  ReportEfficiency(state, jobs, rate, one);
  if (!inProcess && vfoot::tournament::ManyMatchesPerCore(jobs, Cores())) {
    state.counters["matches/s 1 job 1 cpu"] = oneSandboxedOneCpu;
    state.counters["efficiency per core"] = oneSandboxedOneCpu > 0 ? rate / (jobs * oneSandboxedOneCpu) : 0;
  }
}
BENCHMARK(TournamentThroughput)
    ->ArgsProduct({{1, 2, 4, 8, Cores()}, {0, 1}})
    ->ArgNames({"jobs", "in_process"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The same efficiency, sandboxed, with agents that think a few microseconds
// a call: the hand-overs a crowded match pays weigh less against its calls.
void TournamentThroughputPlanners(benchmark::State& state) {
  const auto jobs = static_cast<int32_t>(state.range(0));
  static const double one = MatchesPerSecond(1, 2, false, Scratch(), Entrants::Planners);
  double rate = 0;
  for (auto _ : state) rate = MatchesPerSecond(jobs, std::max(1, jobs * 8 / 12), false, Scratch(), Entrants::Planners);
  ReportEfficiency(state, jobs, rate, one);
}
BENCHMARK(TournamentThroughputPlanners)
    ->Arg(Cores())
    ->ArgName("jobs")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The number after the last `key` in `text`, 0 when there is none.
double NumberAfter(const std::string& text, const std::string& key) {
  const auto at = text.rfind(key);
  return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + key.size());
}

// A whole-match tournament as it is played by default (sandboxed, one job
// per core, a page per match): the share of its time spent on match pages
// after the matches (goal: at most 0.1), and what the pages cost all told,
// made again apart from the matches by collect on one core, against the
// matches' own processor time.
void PagePhase(benchmark::State& state) {
  const fs::path out = Scratch(), said = out.string() + ".err";
  double share = 0, matches = 0, pagesAlone = 0, pageCount = 0;
  for (auto _ : state) {
    fs::remove_all(out);
    const std::string run = std::string(VFOOT_TOURNAMENT) + " " + EntrantList(Entrants::Samples) +
                            " --match " VFOOT_MATCH_DIR " --seeds 2 --out " + out.string() + " >/dev/null 2>" +
                            said.string();
    if (std::system(run.c_str()) != 0) state.SkipWithError("the tournament program failed");
    const std::string text = vfoot::ReadRegularFile(said).value_or("");
    share = NumberAfter(text, "after the matches, ") / 100;
    matches = NumberAfter(text, " matches in ");
    pageCount = NumberAfter(text, "wrote ");
    fs::remove_all(out / "viewer");
    const auto start = std::chrono::steady_clock::now();
    const std::string collect = "taskset -c " + std::to_string(vfoot::tournament::UsableCpus().front()) + " " +
                                VFOOT_TOURNAMENT + " collect " + out.string() + " >/dev/null 2>&1";
    if (std::system(collect.c_str()) != 0) state.SkipWithError("collect failed");
    pagesAlone = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  fs::remove_all(out);
  fs::remove(said);
  state.counters["page_phase_share"] = share;
  state.counters["goal_share_max"] = 0.1;
  state.counters["matches_s"] = matches;
  state.counters["pages"] = pageCount;
  state.counters["ms per page, one core"] = pageCount > 0 ? pagesAlone / pageCount * 1000 : 0;
}
BENCHMARK(PagePhase)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// What the standings of a large field cost collect: the rating fit with its
// 400 bootstrap refits, for a field of N entrants that each played 40
// matches (a Swiss tournament of 10 rounds, or a ladder of 40), results
// drawn from a fixed generator.
void RatingsOfAField(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  std::vector<vfoot::tournament::Game> games;
  uint64_t draw = 7;
  for (int32_t round = 0; round < 40; ++round) {
    for (int32_t a = 0; a + 1 < n; a += 2) {
      draw = draw * 6364136223846793005ull + 1442695040888963407ull;
      const auto b = static_cast<int32_t>((a + 1 + 2 * ((draw >> 33) % 16)) % n);
      const double outcomes[] = {1.0, 0.5, 0.0};
      games.push_back({a, b == a ? (a + 1) % n : b, outcomes[(draw >> 20) % 3]});
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(vfoot::tournament::RateWithIntervals(n, games, 1));
  state.counters["entrants"] = n;
  state.counters["games"] = static_cast<double>(games.size());
}
BENCHMARK(RatingsOfAField)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A fixed amount of the trigonometry and square roots a tick is made of.
void Arithmetic() {
  double sum = 0;
  for (int i = 0; i < 20000000; ++i) sum += std::sin(i * 0.001) * std::cos(i * 0.002) + std::sqrt(static_cast<double>(i));
  benchmark::DoNotOptimize(sum);
}

// Wall seconds for `copies` processes doing Arithmetic() at once.
double ArithmeticSeconds(int32_t copies) {
  const auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < copies; ++i) {
    if (::fork() == 0) {
      Arithmetic();
      ::_exit(0);
    }
  }
  while (::wait(nullptr) > 0) {
  }
  return Seconds(start);
}

// One copy per core against one alone: the efficiency no parallel work of
// this kind can beat on this machine.
void MachineParallelism(benchmark::State& state) {
  const int32_t cores = Cores();
  double one = 0, all = 0;
  for (auto _ : state) {
    one = ArithmeticSeconds(1);
    all = ArithmeticSeconds(cores);
  }
  state.counters["jobs"] = cores;
  state.counters["efficiency"] = all > 0 ? one / all : 0;
}
BENCHMARK(MachineParallelism)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Two processes on one processor taking turns through a futex word, as the
// runner and an agent host do when matches sleep-wait: microseconds per turn.
void SleepingHandOver(benchmark::State& state) {
  constexpr uint32_t Turns = 100000;
  void* shared = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    state.SkipWithError("no shared memory");
    return;
  }
  auto* turn = new (shared) std::atomic<uint32_t>(0);
  // Each side waits for its own parity, then passes the turn on.
  auto play = [turn](uint32_t side) {
    for (uint32_t t = side; t < Turns; t += 2) {
      for (uint32_t now; (now = turn->load(std::memory_order_acquire)) != t;) vfoot::sandbox::WaitWord(*turn, now, -1);
      turn->store(t + 1, std::memory_order_release);
      vfoot::sandbox::WakeWord(*turn);
    }
  };
  double seconds = 0;
  for (auto _ : state) {
    turn->store(0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      PinToFirstCpu();
      play(1);
      ::_exit(0);
    }
    PinToFirstCpu();
    play(0);
    ::waitpid(child, nullptr, 0);
    seconds = Seconds(start);
  }
  ::munmap(shared, 4096);
  state.counters["us per hand-over"] = seconds * 1e6 / Turns;
}
BENCHMARK(SleepingHandOver)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
