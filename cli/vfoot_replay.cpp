// vfoot-replay: checks a match recording against a re-simulation of it, and
// exports its ticks as data, pictures or video.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "cli/interruption.h"
#include "cli/replay_options.h"
#include "cli/replay_page.h"
#include "cli/replay_pictures.h"
#include "cli/tick_export.h"
#include "config/config_error.h"
#include "config/find_file.h"
#include "lang/texts.h"
#include "options/command_line.h"
#include "options/match_folder.h"
#include "output/output_file.h"
#include "record/replay.h"

namespace {

// Messages name the files written by their full paths.
void MakeFull(std::string& file) {
  // An empty name means the option was not given and has to stay empty, since main() tests for
  // that to decide what to write.
  if (!file.empty()) file = vfoot::FullPath(file).string();
}

}  // namespace

int main(int argc, char** argv) {
  vfoot::ReplayOptions options;
  const auto app = vfoot::MakeReplayApp(options);
  if (const auto status = vfoot::options::Parse(*app, argc, argv)) return *status;
  if (const auto status = vfoot::options::UseDefaultMatch(options.DefaultMatch, options.Dir, "vfoot-replay")) {
    return *status;
  }
  options.Dir = vfoot::options::AbsoluteFolder(options.Dir);
  for (std::string* file : {&options.File, &options.Png, &options.Video, &options.Html}) MakeFull(*file);
  // Before any work: an output that cannot be written costs nothing then.
  if (const auto refusal = vfoot::output::CannotWriteAny(
          {{"the picture", options.Png}, {"the video", options.Video}, {"the page", options.Html}})) {
    std::fprintf(stderr, "vfoot-replay: %s\n", refusal->c_str());
    return 1;
  }

  std::unique_ptr<vfoot::record::Replay> replay;
  try {
    replay = std::make_unique<vfoot::record::Replay>(options.File);
  } catch (const vfoot::record::RecordError& e) {
    std::fprintf(stderr, "vfoot-replay: %s\n", e.what());
    return 1;
  } catch (const vfoot::ConfigError& e) {
    std::fprintf(stderr, "vfoot-replay: %s: the recorded configuration does not load:\n", options.File.c_str());
    vfoot::ReportConfigError(e);
    return 1;
  }
  const bool verifying = options.Verify;
  // What is exported is checked against the recording first, so that the
  // notice names the last tick that can be shown, and the ticks asked for
  // are held to it.
  if (!verifying && (options.Json || options.Csv || !options.Video.empty() || !options.Html.empty())) {
    replay->LastVerifiedTick();
  }
  try {
    for (const auto& tick : {options.From, options.To, options.PngTick}) {
      if (tick) replay->RequireTick(*tick);
    }
  } catch (const vfoot::record::RecordError& e) {
    std::fprintf(stderr, "vfoot-replay: %s\n", e.what());
    return 1;
  }
  const int64_t from = options.From.value_or(0);
  if (!verifying && !replay->Notice().empty()) std::fprintf(stderr, "vfoot-replay: %s\n", replay->Notice().c_str());
  const int64_t to = options.To.value_or(replay->LastTick());
  if (!options.Video.empty()) {
    if (const double frames = vfoot::VideoFrameCount(from, to, options); frames > vfoot::MaxVideoFrames) {
      char message[256];
      std::snprintf(message, sizeof message,
                    "--speed %g at --fps %d makes %.3g frames of ticks %lld to %lld, more than the %.0f one video "
                    "may hold: raise --speed or narrow --from and --to",
                    options.Speed, options.Fps, frames, static_cast<long long>(from), static_cast<long long>(to),
                    vfoot::MaxVideoFrames);
      return vfoot::options::ReportUsageError(*app, message);
    }
  }

  // Ctrl-C ends the work where it is: what was done so far stays (the data
  // written, a video of the frames so far), and so does the line that says
  // how far it got.
  vfoot::cli::StopOnInterrupt();
  const auto stopped = [&replay] {
    const vfoot::World& at = replay->Current();
    std::fprintf(stderr, "vfoot-replay: interrupted at tick %lld, score %d:%d\n", static_cast<long long>(at.Tick),
                 at.State.GoalsRight, at.State.GoalsLeft);
    return vfoot::cli::InterruptedStatus;
  };
  int status = 0;
  if (verifying) {
    const vfoot::record::VerifyResult result = replay->Verify(vfoot::cli::Interrupted);
    std::fprintf(result.Identical ? stdout : stderr, "%s\n", result.Message.c_str());
    if (result.Interrupted) return vfoot::cli::InterruptedStatus;
    if (!result.Identical) status = 1;
  }
  if (options.Json) vfoot::cli::ExportTicks(*replay, from, to, vfoot::cli::ExportFormat::Json, stdout);
  if (options.Csv) vfoot::cli::ExportTicks(*replay, from, to, vfoot::cli::ExportFormat::Csv, stdout);
  if (vfoot::cli::Interrupted()) return stopped();
  if (!options.Png.empty() && !vfoot::cli::WriteReplayPng(*replay, options)) status = 1;
  if (!options.Video.empty() && !vfoot::cli::WriteReplayVideo(*replay, options)) status = 1;
  if (vfoot::cli::Interrupted()) return stopped();
  const vfoot::lang::Texts texts(options.Lang);
  if (!options.Html.empty() &&
      !vfoot::cli::WriteReplayPage(*replay, options.Dir, options.Html,
                                   vfoot::cli::LibraryNames(*replay, texts), texts)) {
    status = 1;
  }
  if (vfoot::cli::Interrupted()) return stopped();
  return status;
}
