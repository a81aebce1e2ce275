#include "cli/recording_options.h"

#include <limits>

namespace vfoot {

void AddRecordingOptions(CLI::App& app, RunnerOptions& options) {
  app.add_option("--record", options.Record,
                 "write the match as it is played to the recording FILE (see vfoot-replay)")
      ->type_name("FILE");
  auto* from = app.add_option("--from", options.From,
                              "play on from the recording FILE: its configuration and its state at\n"
                              "tick --at, with the agents of DIR; --ticks counts the ticks played on")
                   ->type_name("FILE");
  auto* at = app.add_option("--at", options.At, "the tick of --from to play on from")
                 ->type_name("T")
                 ->check(CLI::Range(int64_t{0}, std::numeric_limits<int64_t>::max()));
  app.add_option("--keep-team", options.KeepTeam,
                 "with --from: team N (1 or 2) replays its recorded commands (0.0 after the\n"
                 "recording ends) while the other team's agent plays")
      ->type_name("N")
      ->check(CLI::IsMember({1, 2}))
      ->needs(from);
  from->needs(at);
  at->needs(from);
  app.add_option("--png", options.Png, "draw the field after the last tick into OUT.png, as the window shows it")
      ->type_name("OUT.png");
}

}  // namespace vfoot
