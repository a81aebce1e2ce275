// Recordings: what recording adds to a whole headless default match (both
// timed in the same run, interleaved), the file's size, and how long seeking
// to any tick and stepping one tick back take in a default match's replay.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "agents/agents.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "record/recorder.h"
#include "record/replay.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;

const fs::path File = fs::temp_directory_path() / ("vfoot-bench-" + std::to_string(::getpid()) + ".vfr");

// One whole default match with the example teams; recorded into File when
// `record` is set. Returns the wall-clock seconds it took.
double PlayDefaultMatch(const AgentTable& agents, bool record) {
  const auto start = std::chrono::steady_clock::now();
  LoadOptions options;
  options.Seed = 17;
  auto match = LoadMatch(VFOOT_MATCH_DIR, options);
  InProcessTeams teams(agents);
  match->Agents = teams.Seats();
  match->Hand.HandNumber = -1;
  std::unique_ptr<record::Recorder> recorder;
  if (record) {
    recorder = std::make_unique<record::Recorder>(
        File, VFOOT_MATCH_DIR, *match,
        std::array{record::DescribeLibrary(agents.Teams[0].Path), record::DescribeLibrary(agents.Teams[1].Path)});
  }
  while (match->World.State.Half < 3) {
    MatchTick(*match);
    if (recorder) recorder->Tick(*match);
  }
  if (recorder) recorder->Finish(*match);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RecordingCost(benchmark::State& state) {
  const AgentTable agents = LoadAgents(VFOOT_MATCH_DIR);
  const AgentCallScope agentCalls;
  // The fastest of several interleaved runs each: on a shared machine the
  // minimum is the run least disturbed by others.
  double plain = 1e9, recorded = 1e9;
  for (auto _ : state) {
    plain = std::min(plain, PlayDefaultMatch(agents, false));
    recorded = std::min(recorded, PlayDefaultMatch(agents, true));
  }
  state.counters["plain ms"] = plain * 1e3;
  state.counters["recorded ms"] = recorded * 1e3;
  state.counters["added %"] = (recorded / plain - 1.0) * 100.0;  // goal: at most 10
  state.counters["file MB"] = static_cast<double>(fs::file_size(File)) / 1e6;  // goal: at most 8
}
BENCHMARK(RecordingCost)->Unit(benchmark::kMillisecond)->Iterations(9);

record::Replay& DefaultReplay() {
  static std::unique_ptr<record::Replay> replay = [] {
    const AgentTable agents = LoadAgents(VFOOT_MATCH_DIR);
    const AgentCallScope agentCalls;
    PlayDefaultMatch(agents, true);
    return std::make_unique<record::Replay>(File);
  }();
  return *replay;
}

// Seeks to ticks spread over the match, each the farthest from its keyframe
// (99 ticks to re-simulate); goal: at most 50 ms.
void SeekAnyTick(benchmark::State& state) {
  record::Replay& replay = DefaultReplay();
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int64_t> keyframe(0, replay.LastTick() / 100 - 1);
  for (auto _ : state) benchmark::DoNotOptimize(replay.Seek(keyframe(random) * 100 + 99).Tick);
}
BENCHMARK(SeekAnyTick)->Unit(benchmark::kMicrosecond);

// One tick back from a tick just after a keyframe's worst case.
void StepBack(benchmark::State& state) {
  record::Replay& replay = DefaultReplay();
  int64_t tick = replay.LastTick();
  for (auto _ : state) {
    tick = tick > 1 ? tick - 1 : replay.LastTick();
    benchmark::DoNotOptimize(replay.Seek(tick).Tick);
  }
}
BENCHMARK(StepBack)->Unit(benchmark::kMicrosecond);

// Recorder::Tick alone, on the ticks of a real match (state and commands).
void WriteTick(benchmark::State& state) {
  LoadOptions options;
  options.Seed = 17;
  auto match = LoadMatch(VFOOT_MATCH_DIR, options);
  record::Recorder recorder(File, VFOOT_MATCH_DIR, *match, {});
  for (auto _ : state) {
    ++match->World.Tick;  // a keyframe every 100th, as in a match
    recorder.Tick(*match);
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WriteTick);

}  // namespace
}  // namespace vfoot

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(vfoot::File);
  return 0;
}
