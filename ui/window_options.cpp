/*
 * Turns the window program's command line into a WindowOptions and then into the settings for a
 * live match. MakeWindowApp only registers options against the caller's struct; the values arrive
 * when the returned parser runs, so LivePlay has to be called after parsing. The recording, replay
 * and language choices do not pass through LivePlay and are read from WindowOptions itself.
 */
#include "ui/window_options.h"

#include <limits>

#include "options/command_line.h"
#include "options/language_option.h"
#include "options/match_folder.h"
#include "options/number_checks.h"
#include "options/play_options.h"
#include "options/time_seed.h"

namespace vfoot::ui {

// The parser keeps references into `options`, in its bindings and its final callback, so the
// struct must stay alive and in place until parsing is done.
std::unique_ptr<CLI::App> MakeWindowApp(WindowOptions& options) {
  auto app = std::make_unique<CLI::App>();
  vfoot::options::ConfigureApp(*app, "vfoot",
                               "Shows the match in DIR (or --match DIR; default: the working directory) in a\n"
                               "window: arg.cfg, TEAM1.cfg, TEAM2.cfg, the bitmaps of BMP/ and the agents\n"
                               "Team1.dll, Team2.dll (else Team1.so, Team2.so).");
  vfoot::options::AddMatchFolder(*app, options.Dir, options.DefaultMatch, "the match folder", "show");
  app->add_flag("--sandbox", options.Sandbox,
                "run each team's agent in a locked-down host process of its own (as vfoot-match\n"
                "does) instead of in the window's process");
  auto* seed = vfoot::options::AddSeedOption(
      *app, options.Seed,
      "use seed S instead of the one in arg.cfg, so that the window plays the match\n"
      "vfoot-match --seed S plays; 0 takes a seed from the clock (printed as \"vfoot: seed N\")");
  vfoot::options::AddTeamOptions(*app, options.Team1Library, options.Team2Library);
  auto* realTime =
      app->add_option("--real-time", options.RealTime,
                      "play one tick per 0.05 s of wall time, times N (default 1; write --real-time=N\n"
                      "before DIR); the speed factor edit then multiplies real time, and a replay plays\n"
                      "at xN")
          ->type_name("[=N]")
          ->expected(0, 1)
          ->transform(vfoot::options::WholeNumber(1, std::numeric_limits<int32_t>::max()));
  // Given without a value: real time itself.
  app->final_callback([&options, realTime] {
    // The count tells a bare option from an absent one, since the optional can be empty in both
    // cases: bare becomes 1, absent stays unset, and --real-time=4 stays 4.
    if (realTime->count() > 0 && !options.RealTime) options.RealTime = 1;
  });
  vfoot::options::AddLanguageOption(*app, options.Lang, "the window's texts");
  auto* record = app->add_option("--record", options.Record, "write the match as it is played to the recording FILE")
                     ->type_name("FILE");
  // Exclusions given by name are looked up at once among the options already registered, so the
  // team options have to be added before this one.
  app->add_option("--replay", options.Replay,
                  "show the recording FILE instead of playing: play/pause, position, steps, goals,\n"
                  "speed (the bitmaps come from DIR/BMP)")
      ->type_name("FILE")
      ->excludes(record)
      ->excludes(seed)
      ->excludes("--team1")
      ->excludes("--team2");
  return app;
}

PlaySettings LivePlay(const WindowOptions& options) {
  PlaySettings play;
  play.Sandboxed = options.Sandbox;
  // Without --seed this stays empty, and an empty optional is unequal to 0, so the test below
  // holds only for an explicit --seed 0.
  play.Load.Seed = options.Seed;
  // As in the runner, --seed 0 asks for a fresh seed; a folder's seed 0
  // keeps the window's own, the milliseconds since the program started.
  if (options.Seed == 0) play.Load.SeedForZero = vfoot::options::TimeDerivedSeed();
  if (options.Team1Library) play.Given[0] = *options.Team1Library;
  if (options.Team2Library) play.Given[1] = *options.Team2Library;
  play.RealTime = options.RealTime;
  return play;
}

}  // namespace vfoot::ui
