#include "cli/replay_options.h"

#include <limits>

#include "options/command_line.h"

namespace vfoot {

std::unique_ptr<CLI::App> MakeReplayApp(ReplayOptions& options) {
  auto app = std::make_unique<CLI::App>();
  vfoot::options::ConfigureApp(*app, "vfoot-replay",
                               "Checks, exports and draws a match recording written by vfoot-match --record or\n"
                               "vfoot --record.");
  const auto tick = CLI::Range(int64_t{0}, std::numeric_limits<int64_t>::max());
  app->add_option("FILE", options.File, "the recording")->required();
  app->add_flag("--verify", options.Verify,
                "re-simulate the match from the recorded configuration and commands and compare\n"
                "every tick; exit 0 when identical, 1 naming the first tick that differs");
  app->add_flag("--json", options.Json,
                "print every tick's bodies (position, velocity, heading, label), the score and the goals as JSON");
  app->add_flag("--csv", options.Csv, "the same as CSV, one row per body and tick");
  app->add_option_function<std::vector<std::string>>(
         "--png-at",
         [&options](const std::vector<std::string>& values) {
           int64_t t = 0;
           try {
             std::size_t used = 0;
             t = std::stoll(values[0], &used);
             if (used != values[0].size() || t < 0) throw std::invalid_argument("");
           } catch (const std::exception&) {
             throw CLI::ValidationError("--png-at", "needs a tick, not '" + values[0] + "'");
           }
           options.PngTick = t;
           options.Png = values[1];
         },
         "draw the field at tick T into OUT.png, as the window shows it")
      ->type_name("T OUT.png")
      ->expected(2);
  app->add_option("--video", options.Video, "encode the ticks --from..--to into OUT.mp4 or OUT.gif with ffmpeg")
      ->type_name("OUT");
  app->add_option("--html", options.Html,
                  "write the whole match as one self-contained web page that plays it in a browser")
      ->type_name("OUT.html");
  app->add_option("--from", options.From, "the first tick exported (default 0)")->type_name("T1")->check(tick);
  app->add_option("--to", options.To, "the last tick exported (default the last one)")->type_name("T2")->check(tick);
  app->add_option("--speed", options.Speed, "video: match seconds per second of video (default 1, real time)")
      ->type_name("X")
      ->check(CLI::PositiveNumber);
  app->add_option("--fps", options.Fps, "video: frames per second (default 20)")
      ->type_name("N")
      ->check(CLI::Range(1, 240));
  app->add_option("--labels", options.Labels, "pictures: 0 no labels, 1 robot numbers, 2 the robots' labels")
      ->type_name("MODE")
      ->check(CLI::Range(0, 2));
  app->add_option("--dir", options.Dir, "pictures and pages: the match folder whose BMP/ is drawn (default: the working directory)")
      ->type_name("DIR");
  return app;
}

std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& args, std::string& error) {
  ReplayOptions options;
  auto app = MakeReplayApp(options);
  if (!vfoot::options::ParseQuietly(*app, args, error)) return std::nullopt;
  return options;
}

}  // namespace vfoot
