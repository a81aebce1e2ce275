#include "ui/window_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "options/stop_signals.h"
#include "output/output_file.h"
#include "record/match_inputs.h"
#include "sandbox/seat_teams.h"

namespace vfoot::ui {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
int stopPipe[2] = {-1, -1};

void OnStopSignal(int signal) {
  stopSignal = signal;
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(stopPipe[1], &byte, 1);
}

}  // namespace

std::optional<RecordingRefusal> RefuseRecording(const WindowOptions& options) {
  if (options.Record.empty()) return std::nullopt;
  const auto inputs = record::MatchInputs(options.Dir, {options.Team1Library, options.Team2Library});
  if (const auto clash = output::OutputClash({{"--record", options.Record}}, inputs)) return RecordingRefusal{*clash, 2};
  if (const auto problem = output::CannotWrite("the recording", options.Record)) return RecordingRefusal{*problem, 1};
  return std::nullopt;
}

void QuitOnStopSignals() {
  if (stopPipe[0] >= 0 || ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Read in the event loop, where quitting is safe.
  auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
    char bytes[16];
    while (::read(stopPipe[0], bytes, sizeof bytes) > 0) {
    }
    notifier->setEnabled(false);
    // Every event loop ends, an error box's too.
    QCoreApplication::exit(0);
  });
  options::CatchStopSignals(OnStopSignal);
}

int StopSignal() { return stopSignal; }

std::unique_ptr<TForm1> MakeMainForm(const WindowOptions& options, WindowRecording& recording) {
  if (options.Replay.empty()) return std::make_unique<TForm1>(nullptr, options.Dir, nullptr, LivePlay(options));
  auto replay = std::make_unique<record::Replay>(options.Replay);
  // The slider and the notice in the replay row go up to the last tick
  // the recording can be trusted to.
  replay->LastVerifiedTick();
  if (!replay->Notice().empty()) std::fprintf(stderr, "vfoot: %s\n", replay->Notice().c_str());
  auto form = std::make_unique<TForm1>(nullptr, options.Dir, record::MatchAt(*replay));
  recording.Panel = std::make_unique<ReplayPanel>(*form, std::move(replay));
  return form;
}

void StartWindowRecording(const WindowOptions& options, TForm1& form, WindowRecording& recording) {
  if (options.Record.empty()) return;
  // The files the teams play with, whether loaded here or in host processes,
  // with the digests of what the seating plays.
  std::array<record::RecordedLibrary, 2> libraries;
  if (const auto& seated = form.SeatedTeams) {
    libraries = record::RecordedAgents(seated->Table(), {seated->LibrarySha256(1), seated->LibrarySha256(2)});
  }
  recording.Writer = std::make_unique<record::Recorder>(options.Record, options.Dir, form.CurrentMatch(), libraries);
  form.Recording = recording.Writer.get();
}

bool FinishWindowRecording(TForm1& form, WindowRecording& recording) {
  if (!recording.Writer) return true;
  // The form lets go of the recorder before it is finished.
  form.Recording = nullptr;
  try {
    recording.Writer->Finish(form.CurrentMatch());
  } catch (const record::RecordError& error) {
    std::fprintf(stderr, "vfoot: %s\n", error.what());
    return false;
  }
  return true;
}

}  // namespace vfoot::ui
