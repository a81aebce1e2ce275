// The Python module's speed, in one run: VecMatch stepping 1024 default
// matches on every usable processor from Python, against one C++ thread
// stepping the same matches (same seeds, same commands) without Python,
// once with team 2 steered too and once with the example team's library as
// the opponent; Match.step called from Python against the same tick called
// from C++; the memory a match of a VecMatch takes; and reading a whole
// recorded default match into numpy arrays. Python runs embedded, importing
// the module from the build tree.
#include <benchmark/benchmark.h>
#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "agents/agents.h"
#include "python/engine.h"
#include "python/thread_pool.h"
#include "python/vec_match.h"

namespace py = pybind11;

namespace vfoot {
namespace {

constexpr int Matches = 1024;
constexpr int BatchSteps = 100;
constexpr int SingleSteps = 20000;

const char* Script = R"(
import os, subprocess, sys, tempfile, time
import numpy as np
import vfoot

def commands(n, k):
    rng = np.random.default_rng(1)
    return rng.uniform(-0.1, 0.1, (n, k)), rng.uniform(-0.01, 0.03, (n, k))

def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")

def made(opponent):
    before = resident_bytes()
    vec = vfoot.VecMatch(MATCHES, opponent=opponent)
    return vec, (resident_bytes() - before) / MATCHES

batches = [made(None), made(LIBRARY)]
batch_commands = [commands(MATCHES, vec.steered) for vec, _ in batches]
turn, accel = batch_commands[0]

def batch(which, steps):
    vec = batches[which][0]
    turn, accel = batch_commands[which]
    vec.reset()
    start = time.perf_counter()
    for _ in range(steps):
        vec.step(turn, accel)
    return time.perf_counter() - start

one = vfoot.Match(seed=1)
one_turn, one_accel = turn[0].copy(), accel[0].copy()

def single(steps):
    one.reset(seed=1)
    start = time.perf_counter()
    for _ in range(steps):
        one.step(one_turn, one_accel)
    return time.perf_counter() - start

recording = os.path.join(tempfile.mkdtemp(), "whole.vfr")
subprocess.run([os.path.join(BIN, "vfoot-match"), vfoot.default_match(), "--seed", "5", "--in-process",
                "--record", recording], check=True, capture_output=True)

def read_whole():
    start = time.perf_counter()
    rec = vfoot.read_recording(recording)
    return time.perf_counter() - start, rec.ticks
)";

// The opponents: team 2 steered too, or the example team's library.
constexpr int Opponents = 2;
const char* const OpponentNames[Opponents] = {"steered", "library"};
const char* const OpponentLibraries[Opponents] = {nullptr, VFOOT_MATCH_DIR "/Team2.dll"};

struct BatchBest {
  double CppOneThread = 0;  // ticks per second
  double CppAllThreads = 0;
  double FromPython = 0;
  double MemoryPerMatch = 0;
  double Load = 0;          // the machine's load average when the best run ended
};

struct Best {
  BatchBest Batches[Opponents];
  double CppTick = 0;       // seconds per call
  double PythonStep = 0;
  double ReadSeconds = 0;
  int64_t ReadTicks = 0;
  int Threads = 1;
} best;

double LoadAverage() {
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

py::module_& Main() {
  static py::scoped_interpreter interpreter;
  static py::module_ main = [] {
    py::module_::import("sys").attr("path").attr("insert")(0, VFOOT_PYTHON_DIR);
    py::module_ m = py::module_::import("__main__");
    m.attr("MATCHES") = Matches;
    m.attr("BIN") = VFOOT_BIN_DIR;
    m.attr("LIBRARY") = OpponentLibraries[1];
    py::exec(Script, m.attr("__dict__"));
    const py::list batches = m.attr("batches");
    for (int o = 0; o < Opponents; ++o) {
      best.Batches[o].MemoryPerMatch = batches[static_cast<std::size_t>(o)].cast<py::tuple>()[1].cast<double>();
    }
    best.Threads = batches[0].cast<py::tuple>()[0].attr("threads").cast<int>();
    return m;
  }();
  return main;
}

python::EngineSetup SetupFor(int opponent) {
  python::EngineSetup setup;
  setup.Folder = VFOOT_MATCH_DIR;
  if (OpponentLibraries[opponent] != nullptr) setup.Libraries[1] = OpponentLibraries[opponent];
  return setup;
}

// The same matches as the script's VecMatch, as engines of their own.
struct Engines {
  explicit Engines(int opponent) {
    const python::Engine prototype(SetupFor(opponent));
    for (int i = 0; i < Matches; ++i) All.push_back(std::make_unique<python::Engine>(python::Engine::CopyOf{prototype}));
    Steered = static_cast<int>(prototype.SteeredRobots().size());
    const py::tuple made = Main().attr("commands")(Matches, Steered);
    const auto turn = made[0].cast<py::array_t<double>>();
    const auto accel = made[1].cast<py::array_t<double>>();
    Turn.assign(turn.data(), turn.data() + turn.size());
    Accel.assign(accel.data(), accel.data() + accel.size());
  }
  void Reset() {
    for (int i = 0; i < Matches; ++i) All[static_cast<std::size_t>(i)]->Reset(i + 1);
  }
  std::vector<std::unique_ptr<python::Engine>> All;
  std::vector<double> Turn, Accel;
  int Steered = 0;
};

Engines& TheEngines(int opponent = 0) {
  static Engines steered(0), library(1);
  return opponent == 0 ? steered : library;
}

// The fastest of the runs so far (0: none yet).
void KeepLeast(double& best, double value) { best = best == 0 ? value : std::min(best, value); }

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One C++ thread stepping the batch's matches, engine by engine, its agent
// calls under one opening of the containment as a program's are.
double OneThreadRun(Engines& e) {
  const std::size_t k = static_cast<std::size_t>(e.Steered);
  e.Reset();
  const AgentCallScope calls;
  const auto start = std::chrono::steady_clock::now();
  for (int s = 0; s < BatchSteps; ++s) {
    for (std::size_t i = 0; i < e.All.size(); ++i) e.All[i]->Tick(e.Turn.data() + i * k, e.Accel.data() + i * k, nullptr);
  }
  return Seconds(start);
}

// The batch stepped from C++ on every thread, without Python: what the
// Python loop adds is the difference to the run from Python.
double AllThreadsRun(python::VecMatch& vec, const Engines& e) {
  vec.Reset();
  const auto start = std::chrono::steady_clock::now();
  for (int s = 0; s < BatchSteps; ++s) vec.Step(e.Turn.data(), e.Accel.data());
  return Seconds(start);
}

// The three ways take turns within each iteration, so that a busy machine
// slows them alike; the counters give each one's best.
void Batch(benchmark::State& state) {
  const int opponent = static_cast<int>(state.range(0));
  Engines& e = TheEngines(opponent);
  python::VecSetup setup;
  setup.Match = SetupFor(opponent);
  setup.Count = Matches;
  for (int i = 0; i < Matches; ++i) setup.Seeds.push_back(i + 1);
  setup.Threads = python::UsableProcessors();
  python::VecMatch vec(setup);
  py::object fromPython = Main().attr("batch");
  constexpr double Ticks = static_cast<double>(Matches) * BatchSteps;
  BatchBest& b = best.Batches[opponent];
  for (auto _ : state) {
    b.CppOneThread = std::max(b.CppOneThread, Ticks / OneThreadRun(e));
    b.CppAllThreads = std::max(b.CppAllThreads, Ticks / AllThreadsRun(vec, e));
    const double fromPythonRate = Ticks / fromPython(opponent, BatchSteps).cast<double>();
    if (fromPythonRate > b.FromPython) {
      b.FromPython = fromPythonRate;
      b.Load = LoadAverage();
    }
  }
  state.SetLabel(OpponentNames[opponent]);
  state.counters["one_cpp_thread"] = b.CppOneThread;
  state.counters["cpp_all_threads"] = b.CppAllThreads;
  state.counters["from_python"] = b.FromPython;
  state.counters["threads"] = best.Threads;
}
BENCHMARK(Batch)->Name("VecMatch1024/ticks_per_s")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void Single(benchmark::State& state) {
  Engines& e = TheEngines();
  python::Engine& one = *e.All[0];
  py::object fromPython = Main().attr("single");
  for (auto _ : state) {
    one.Reset(1);
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < SingleSteps; ++s) one.Tick(e.Turn.data(), e.Accel.data(), nullptr);
    KeepLeast(best.CppTick, Seconds(start) / SingleSteps);
    KeepLeast(best.PythonStep, fromPython(SingleSteps).cast<double>() / SingleSteps);
  }
  state.counters["cpp_us"] = best.CppTick * 1e6;
  state.counters["python_us"] = best.PythonStep * 1e6;
}
BENCHMARK(Single)->Name("Match/us_per_tick")->Unit(benchmark::kMillisecond)->Iterations(10);

void ReadWholeRecording(benchmark::State& state) {
  py::object read = Main().attr("read_whole");
  for (auto _ : state) {
    const py::tuple got = read();
    const double seconds = got[0].cast<double>();
    state.SetIterationTime(seconds);
    best.ReadTicks = got[1].cast<int64_t>();
    KeepLeast(best.ReadSeconds, seconds);
  }
  state.counters["ticks"] = static_cast<double>(best.ReadTicks);
}
BENCHMARK(ReadWholeRecording)->Name("read_recording/default_match")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vfoot

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using vfoot::best;
  const int cores = vfoot::python::UsableProcessors();
  for (int o = 0; o < vfoot::Opponents; ++o) {
    const vfoot::BatchBest& b = best.Batches[o];
    if (b.CppOneThread <= 0 || b.FromPython <= 0) continue;
    const double goal = 0.7 * cores * b.CppOneThread;
    std::printf("VecMatch(%d), team 2 %s, from Python on %d threads: %.3g ticks/s; one C++ thread: %.3g ticks/s; "
                "ratio %.2f = %.2f x cores (goal 0.7 x %d cores: %.3g ticks/s, %s); load average %.1f\n",
                vfoot::Matches, vfoot::OpponentNames[o], best.Threads, b.FromPython, b.CppOneThread,
                b.FromPython / b.CppOneThread, b.FromPython / b.CppOneThread / cores, cores, goal,
                b.FromPython >= goal ? "met" : "NOT met", b.Load);
    if (b.CppAllThreads > 0) {
      std::printf("  the same batch stepped from C++ on %d threads: %.3g ticks/s; Python's share of a step: %.0f %%\n",
                  cores, b.CppAllThreads, 100.0 * std::max(0.0, 1.0 - b.FromPython / b.CppAllThreads));
    }
    std::printf("  memory per match of this VecMatch: %.1f KiB\n", b.MemoryPerMatch / 1024);
  }
  if (best.CppTick > 0 && best.PythonStep > 0) {
    std::printf("Match.step from Python: %.2f us per tick; from C++: %.2f us; ratio %.2f (goal at most 2)\n",
                best.PythonStep * 1e6, best.CppTick * 1e6, best.PythonStep / best.CppTick);
  }
  if (best.ReadTicks > 0) {
    std::printf("read_recording of a whole default match (%lld ticks): %.0f ms\n",
                static_cast<long long>(best.ReadTicks), best.ReadSeconds * 1e3);
  }
  return 0;
}
