// The window's per-event work on the default match (5 v 5, 700 x 400 view),
// offscreen: one DrawFrame in each text mode, and one DebugTimer event at
// GameSpeed 1000 (a thousand ticks of the example agents and one frame).
// And the window at real time (--real-time N): its own event loop runs for
// a few seconds of wall time, and the ticks it played are set against the
// 20 N per second asked for; "pace" is that ratio, 1 being exact.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "config/match_file_names.h"
#include "ui/mainform.h"

namespace {

// The built match folder (with the example agents) when there is one.
std::filesystem::path MatchFolder() {
  const std::filesystem::path built = VFOOT_MATCH_DIR;
  if (std::filesystem::exists(built / vfoot::RulesFileName)) return built;
  return std::filesystem::path(VFOOT_SOURCE_DIR) / "default-match";
}

vfoot::ui::TForm1& Form() {
  static vfoot::ui::TForm1* form = [] {
    std::filesystem::current_path(MatchFolder());
    return new vfoot::ui::TForm1();
  }();
  return *form;
}

void BM_DrawFrame(benchmark::State& state) {
  vfoot::ui::TForm1& form = Form();
  form.ShowModeSelect->setCurrentIndex(static_cast<int>(state.range(0)));
  form.DrawFrame();
  for (auto _ : state) form.DrawFrame();
}
BENCHMARK(BM_DrawFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TimerEventAtGameSpeed1000(benchmark::State& state) {
  vfoot::ui::TForm1& form = Form();
  vfoot::Match& match = form.CurrentMatch();
  const vfoot::World kickoff = match.World;
  form.ShowModeSelect->setCurrentIndex(0);
  form.GameSpeedEdit->setText("1000");
  for (auto _ : state) {
    if (match.World.State.Half == 3) {  // the match never ends while measured
      state.PauseTiming();
      vfoot::Restore(match, kickoff);
      state.ResumeTiming();
    }
    form.DebugTimerTimer();
  }
  state.counters["ticks/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimerEventAtGameSpeed1000)->Unit(benchmark::kMillisecond);

void BM_RealTimeWindow(benchmark::State& state) {
  const auto factor = static_cast<int32_t>(state.range(0));
  int64_t ticks = 0;
  double seconds = 0;
  for (auto _ : state) {
    vfoot::ui::PlaySettings play;
    play.RealTime = factor;
    vfoot::ui::TForm1 form(nullptr, MatchFolder(), nullptr, play);
    form.show();
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    // Counted from the first timer event, when the pacing starts.
    form.DebugTimerTimer();
    const int64_t first = form.CurrentMatch().World.Tick;
    const auto start = std::chrono::steady_clock::now();
    loop.exec();
    form.DebugTimerTimer();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    ticks += form.CurrentMatch().World.Tick - first;
    seconds += wall;
  }
  state.counters["ticks/s"] = static_cast<double>(ticks) / seconds;
  state.counters["pace"] = static_cast<double>(ticks) / seconds / (20.0 * factor);
}
BENCHMARK(BM_RealTimeWindow)->Arg(1)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
