/*
 * Declares the options for recording a match, playing on from a recording and drawing the last
 * state, then checks them together once parsing is done. The parser settles which option needs
 * which; CheckRecordingOptions handles what depends on their values and throws CLI11 validation
 * errors, so that a refusal reaches the user like other parse errors. The parser keeps references
 * to `options`, for the fields and for the final check, so it must outlive the parse.
 */
#include "cli/recording_options.h"

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "options/match_folder.h"
#include "options/number_checks.h"
#include "output/output_clash.h"
#include "record/match_inputs.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;

// What the runner reads that an output must not overwrite.
std::vector<output::NamedFile> RunnerInputs(const RunnerOptions& options) {
  fs::path dir = options.Dir;
  // When no default match is found, the folder given in Dir stands.
  if (options.DefaultMatch) dir = options::FindDefaultMatch().value_or(dir);
  std::vector<output::NamedFile> inputs = {{"the recording --from reads", options.From}};
  // The picture is drawn with the folder's bitmaps.
  const auto match = record::MatchInputs(dir, {options.Team1Library, options.Team2Library},
                                         options.Png.empty() ? "" : "the picture");
  inputs.insert(inputs.end(), match.begin(), match.end());
  return inputs;
}

// What the parser cannot say alone: options that contradict each other by
// their values, and outputs that would overwrite an input.
void CheckRecordingOptions(const RunnerOptions& options) {
  if (!options.From.empty() && options.Seed) {
    throw CLI::ValidationError("--seed", "a match played on from a recording (--from) keeps the recording's seed");
  }
  if (options.KeepTeam) {
    const int32_t team = *options.KeepTeam;
    // Only the replaying team's library is refused: with --keep-team 1, a library for team 2 is
    // still accepted, as that team's agent plays.
    if ((team == 1 && options.Team1Library) || (team == 2 && options.Team2Library)) {
      const std::string n = std::to_string(team);
      throw CLI::ValidationError("--team" + n, "team " + n + " replays its recorded commands (--keep-team " + n +
                                                   "), so no library plays it");
    }
  }
  // Checked after parsing because the inputs depend on several options at once: the match folder,
  // both libraries, --from and --png.
  if (const auto clash = output::OutputClash({{"--record", options.Record}, {"--png", options.Png}}, RunnerInputs(options))) {
    throw CLI::ValidationError(*clash);
  }
}

}  // namespace

void AddRecordingOptions(CLI::App& app, RunnerOptions& options) {
  app.add_option("--record", options.Record,
                 "write the match as it is played to the recording FILE (see vfoot-replay)")
      ->type_name("FILE");
  auto* from = app.add_option("--from", options.From,
                              "play on from the recording FILE: its configuration, seed and state at\n"
                              "tick --at, with the agents of DIR; --ticks counts the ticks played on")
                   ->type_name("FILE");
  // The range starts at 0, so a match can be played on from tick 0 of the recording.
  auto* at = app.add_option("--at", options.At, "the tick of --from to play on from")
                 ->type_name("T")
                 ->transform(options::WholeNumber(0));
  app.add_option("--keep-team", options.KeepTeam,
                 "with --from: team N (1 or 2) replays its recorded commands (0.0 after the\n"
                 "recording ends) while the other team's agent plays")
      ->type_name("N")
      ->transform(options::WholeNumber(1, 2))
      ->needs(from);
  // A need holds in one direction only, so it is stated twice: --from without --at is refused, and
  // so is --at without --from. Both options must exist before either can name the other.
  from->needs(at);
  at->needs(from);
  app.add_option("--png", options.Png, "draw the field after the last tick into OUT.png, as the window shows it")
      ->type_name("OUT.png");
  // The runner's only final check: whoever adds another must fold this one in.
  app.final_callback([&options] { CheckRecordingOptions(options); });
}

}  // namespace vfoot
