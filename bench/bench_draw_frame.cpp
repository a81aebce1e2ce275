// The window's per-event work on the default match (5 v 5, 700 x 400 view),
// offscreen: one DrawFrame in each text mode, and one DebugTimer event at
// GameSpeed 1000 (a thousand ticks of the example agents and one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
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
  form.CurrentMatch().Game.HalfDuration = 0;  // the match never ends while measured
  form.ShowModeSelect->setCurrentIndex(0);
  form.GameSpeedEdit->setText("1000");
  for (auto _ : state) form.DebugTimerTimer();
  state.counters["ticks/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimerEventAtGameSpeed1000)->Unit(benchmark::kMillisecond);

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
