/*
 * Builds the vfoot-replay parser around a ReplayOptions owned by the caller, and turns the speed
 * and rate it reads into ticks per frame and a frame count. Options write into the struct as the
 * arguments are parsed, CLI11's own relations settle simple pairs, and a final callback refuses
 * combinations that need several options looked at together. ParseReplayOptions wraps this for a
 * plain argument list. The app's callbacks keep a reference to the struct, so it has to outlive
 * the app.
 */
#include "cli/replay_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "config/find_file.h"
#include "options/command_line.h"
#include "options/language_option.h"
#include "options/match_folder.h"
#include "options/number_checks.h"
#include "options/path_checks.h"
#include "output/output_clash.h"
#include "sim/rules.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;

// A GIF holds each frame for a whole number of hundredths of a second, and
// browsers stretch holds under 2/100 s: only these rates keep "X match
// seconds per second of video" true.
constexpr int32_t GifRates[] = {1, 2, 4, 5, 10, 20, 25, 50};

// Refuses `what` (given `given` times) without any of `options`, the only
// ones that use it.
void NeedsOneOf(const std::string& what, std::size_t given, std::initializer_list<const CLI::Option*> options) {
  // An option that was left out needs no partner.
  if (given == 0) return;
  std::string names;
  for (std::size_t k = 0; k < options.size(); ++k) {
    const CLI::Option* o = options.begin()[k];
    if (o->count() > 0) return;
    // With three options, k = 1 adds ", " and k = 2 adds " or ", as in "--json, --csv or --video";
    // two options are joined by " or " alone.
    if (k > 0) names += k + 1 == options.size() ? " or " : ", ";
    names += o->get_name();
  }
  throw CLI::ValidationError(what, "does nothing without " + names);
}

// For an option whose own name can stand in the message; the string overload serves a caller that
// has to name it differently, as for DIR.
void NeedsOneOf(const CLI::Option* what, std::initializer_list<const CLI::Option*> options) {
  NeedsOneOf(what->get_name(), what->count(), options);
}

// The recording and the bitmaps it is drawn with, when a picture or page is made.
std::vector<output::NamedFile> ReplayInputs(const ReplayOptions& options) {
  std::vector<output::NamedFile> inputs = {{"the recording", options.File}};
  // Without a picture, video or page no bitmap is read, so the default match is not looked up and
  // the folder is not listed.
  if (options.Png.empty() && options.Video.empty() && options.Html.empty()) return inputs;
  fs::path dir = options.Dir;
  // Works on a local copy: options.Dir stays as parsed, and is also what is used when no default
  // match is found.
  if (options.DefaultMatch) dir = options::FindDefaultMatch().value_or(dir);
  const auto bitmaps = output::FilesIn(FileIn(dir, "BMP"), "a bitmap the field is drawn with");
  inputs.insert(inputs.end(), bitmaps.begin(), bitmaps.end());
  return inputs;
}

}  // namespace

bool IsGif(const std::string& file) {
  // The extension keeps its dot, so "Goal.GIF" compares as ".gif". A file named just ".gif" has no
  // extension by the filesystem library's rules and does not count as a GIF.
  std::string extension = fs::path(file).extension().string();
  // tolower is undefined for negative values, which plain char can hold for bytes outside ASCII;
  // hence the unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".gif";
}

// Speed / StepSeconds is ticks per second of video, and dividing by Fps gives ticks per frame.
// With steps of 0.05 s the defaults give 1 / 0.05 / 20 = 1; a result under 1 shows some ticks in
// more than one frame.
double VideoTicksPerFrame(const ReplayOptions& options) { return options.Speed / StepSeconds / options.Fps; }

// The + 1 counts the frame at `from` itself: ticks 0..10 at 3 ticks per frame give floor(3.33) + 1
// = 4 frames, at 0, 3, 6 and 9. The 1e-9 keeps a quotient that rounding left just below a whole
// number from losing the last frame. Expects `from` not to lie after `to`.
double VideoFrameCount(int64_t from, int64_t to, const ReplayOptions& options) {
  return std::floor(static_cast<double>(to - from) / VideoTicksPerFrame(options) + 1e-9) + 1;
}

std::unique_ptr<CLI::App> MakeReplayApp(ReplayOptions& options) {
  auto app = std::make_unique<CLI::App>();
  vfoot::options::ConfigureApp(*app, "vfoot-replay",
                               "Checks, exports and draws a match recording written by vfoot-match --record or\n"
                               "vfoot --record; pictures and pages are drawn with the bitmaps of the match folder\n"
                               "DIR (or --match DIR; default: the working directory). Here --from is a tick (in\n"
                               "vfoot-match it names a recording to play on from).");
  app->add_option("FILE", options.File, "the recording")->required()->check(options::NotEmpty("a recording"));
  auto* verify = app->add_flag("--verify", options.Verify,
                               "re-simulate the match from the recorded configuration and commands and compare\n"
                               "every tick; exit 0 when identical, 1 naming the first tick that differs");
  auto* json = app->add_flag("--json", options.Json,
                             "print every tick's bodies (position, velocity, heading, label), the score and the goals as JSON");
  auto* csv = app->add_flag("--csv", options.Csv, "the same as CSV, one row per body and tick");
  // One option takes two values of different kinds, and a validator attached to it would be run on
  // the file name too. So the callback checks the tick itself; expected(2) ensures that both
  // values are there.
  auto* png = app->add_option_function<std::vector<std::string>>(
                     "--png-at",
                     [&options](const std::vector<std::string>& values) {
                       std::string tick = values[0];
                       // The validator returns its complaint, empty when the tick is good. It gets
                       // a modifiable copy, and stoll reads that same copy afterwards, so any
                       // rewriting by the check carries over.
                       if (const std::string problem = options::WholeNumber(0)(tick); !problem.empty()) {
                         throw CLI::ValidationError("--png-at", problem);
                       }
                       // Tick and file name are set together after the check, since WriteReplayPng
                       // dereferences PngTick without testing it.
                       options.PngTick = std::stoll(tick);
                       options.Png = values[1];
                     },
                     "draw the field at tick T into OUT.png, as the window shows it")
                  ->type_name("T OUT.png")
                  ->expected(2);
  auto* video = app->add_option("--video", options.Video,
                                "encode the ticks --from..--to into OUT.mp4 or OUT.gif with ffmpeg")
                    ->type_name("OUT");
  auto* html = app->add_option("--html", options.Html,
                               "write the whole match as one self-contained web page that plays it in a browser")
                   ->type_name("OUT.html");
  auto* from = app->add_option("--from", options.From, "--json, --csv, --video: the first tick (default 0)")
                   ->type_name("T1")
                   ->transform(options::WholeNumber(0));
  auto* to = app->add_option("--to", options.To, "--json, --csv, --video: the last tick (default the last one)")
                 ->type_name("T2")
                 ->transform(options::WholeNumber(0));
  // needs() demands the option it names, which suits a single partner. --from and --to are content
  // with any one of three, so the final callback checks them.
  app->add_option("--speed", options.Speed, "video: match seconds per second of video (default 1, real time)")
      ->type_name("X")
      ->check(options::PositiveNumber())
      ->needs(video);
  app->add_option("--fps", options.Fps,
                  "video: frames per second (default 20; a GIF takes 1, 2, 4, 5, 10, 20, 25 or 50)")
      ->type_name("N")
      ->transform(options::WholeNumber(1, 240))
      ->needs(video);
  auto* labels = app->add_option("--labels", options.Labels,
                                 "pictures: 0 no labels, 1 robot numbers, 2 the robots' labels")
                     ->type_name("MODE")
                     ->transform(options::WholeNumber(0, 2));
  auto* lang = options::AddLanguageOption(*app, options.Lang, "--html: the page's words");
  const options::MatchFolderOptions folder =
      options::AddMatchFolder(*app, options.Dir, options.DefaultMatch,
                              "pictures and pages: the match folder whose BMP/ is drawn (--dir is kept as\n"
                              "another spelling of --match)",
                              "pictures and pages: draw with the bitmaps of", true, "--dir");
  // One standard output: a check's line or one export.
  json->excludes(csv);
  // --png-at, --video and --html write to files of their own, so they may be combined with each
  // other and with any of these three.
  verify->excludes(json)->excludes(csv);

  // Runs once the arguments are parsed and converted, so fields and counts are final here. The
  // option pointers are owned by the app and captured by value; the first check that fails throws
  // and ends parsing.
  app->final_callback([&options, verify, json, csv, png, video, html, from, to, labels, lang, folder] {
    if (verify->count() + json->count() + csv->count() + png->count() + video->count() + html->count() == 0) {
      throw CLI::ValidationError("nothing to do: give --verify, --json, --csv, --png-at, --video or --html");
    }
    NeedsOneOf(from, {json, csv, video});
    NeedsOneOf(to, {json, csv, video});
    NeedsOneOf(labels, {png, video});
    NeedsOneOf(lang, {html});
    // The folder can be given in three ways, each checked by itself so that the message names the
    // one used. The positional one is spelled DIR by hand.
    for (const CLI::Option* given : {folder.Positional, folder.Named, folder.Default}) {
      NeedsOneOf(given == folder.Positional ? "DIR" : given->get_name(), given->count(), {png, video, html});
    }
    // Equal ticks pass and give a stretch of one tick. With one end missing there is nothing to
    // compare, as the recording's last tick is not known here.
    if (options.From && options.To && *options.From > *options.To) {
      throw CLI::ValidationError("--from " + std::to_string(*options.From) + " lies after --to " +
                                 std::to_string(*options.To));
    }
    // The default of 20 is in the list (5 hundredths a frame), so a .gif without --fps passes; 30
    // would need 3.33 hundredths and is refused.
    if (!options.Video.empty() && IsGif(options.Video) && !std::ranges::count(GifRates, options.Fps)) {
      throw CLI::ValidationError("--fps " + std::to_string(options.Fps) +
                                 ": a GIF holds each frame a whole number of hundredths of a second, and browsers "
                                 "stretch holds under 2/100 s, so a .gif plays at the speed asked only at "
                                 "1, 2, 4, 5, 10, 20, 25 or 50 frames per second");
    }
    // Comes last because collecting the inputs may look up the default match and list its bitmaps,
    // while the checks above need only the command line.
    if (const auto clash = output::OutputClash({{"--png-at", options.Png}, {"--video", options.Video}, {"--html", options.Html}},
                                               ReplayInputs(options))) {
      throw CLI::ValidationError(*clash);
    }
  });
  return app;
}

// The app refers to the local struct, which is handed back by value once parsing is over. After an
// error the partly filled struct is dropped.
std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& args, std::string& error) {
  ReplayOptions options;
  auto app = MakeReplayApp(options);
  if (!vfoot::options::ParseQuietly(*app, args, error)) return std::nullopt;
  return options;
}

}  // namespace vfoot
