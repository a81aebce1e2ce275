/*
 * Declares the window's command line with CLI11, tying each option to a field of WindowOptions
 * that parsing fills in. Nothing is parsed here, so fields keep their defaults until the caller
 * parses.
 */
#include "ui/window_options.h"

#include "options/command_line.h"
#include "options/match_folder.h"

namespace vfoot::ui {

// The app keeps references to the fields of `options`, which must therefore stay alive and in
// place until parsing is done.
std::unique_ptr<CLI::App> MakeWindowApp(WindowOptions& options) {
  auto app = std::make_unique<CLI::App>();
  vfoot::options::ConfigureApp(*app, "vfoot",
                               "Shows the match in DIR (default: the working directory) in a window: arg.cfg,\n"
                               "TEAM1.cfg, TEAM2.cfg, the bitmaps of BMP/ and the agents Team1.dll, Team2.dll\n"
                               "(else Team1.so, Team2.so).");
  auto* dir = app->add_option("DIR", options.Dir, "the match folder");
  vfoot::options::AddDefaultMatchFlag(*app, options.DefaultMatch, dir);
  app->add_flag("--sandbox", options.Sandbox,
                "run each team's agent in a locked-down host process of its own (as vfoot-match\n"
                "does) instead of in the window's process");
  // The option is kept in a variable so that --replay can exclude it: giving both is a parse
  // error.
  auto* record = app->add_option("--record", options.Record, "write the match as it is played to the recording FILE")
                     ->type_name("FILE");
  app->add_option("--replay", options.Replay,
                  "show the recording FILE instead of playing: play/pause, position, steps, goals,\n"
                  "speed (the bitmaps come from DIR/BMP)")
      ->type_name("FILE")
      ->excludes(record);
  return app;
}

}  // namespace vfoot::ui
