/*
 * Declares the command line of vfoot-match and binds it to a RunnerOptions owned by the caller.
 * Ranges and the X,Y target are checked while the arguments are parsed, so ParseRunnerOptions
 * gives back either a fully parsed struct or nullopt with a message. The options about recordings
 * are added to the same app by AddRecordingOptions. Fields whose option is missing keep their
 * defaults, and the optional ones tell "not given" from a zero. The app keeps references to the
 * struct, which must outlive it.
 */
#include "cli/runner_options.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "cli/recording_options.h"
#include "options/command_line.h"
#include "options/match_folder.h"
#include "options/number_checks.h"
#include "options/play_options.h"
#include "sandbox/call_limit.h"

namespace vfoot {
namespace {

// Accepts text that is a finite number to its last character: "1.5m", "nan" and "1e999", which
// overflows to infinity, are refused. On failure `value` is left as it was.
bool ParseReal(const std::string& text, double& value) {
  // On empty text strtod stops at once on the terminating zero, which the test below would take
  // for a fully read 0.
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Allows the full int32_t range, negatives included, so what passes fits the field; whether such a
// robot exists is not checked here.
CLI::Validator WholeInt32() {
  return vfoot::options::WholeNumber(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

}  // namespace

// Parsing writes through `options`, so the struct must stay in place as long as the app is used.
std::unique_ptr<CLI::App> MakeRunnerApp(RunnerOptions& options) {
  auto app = std::make_unique<CLI::App>();
  vfoot::options::ConfigureApp(*app, "vfoot-match",
                    "Plays the match in DIR (or --match DIR; default: the working directory) without a\n"
                    "window: arg.cfg, TEAM1.cfg, TEAM2.cfg and the agents Team1.dll, Team2.dll (else\n"
                    "Team1.so, Team2.so). Here --from names a recording to play on from (in vfoot-replay\n"
                    "it is a tick).");
  vfoot::options::AddMatchFolder(*app, options.Dir, options.DefaultMatch, "the match folder", "play");
  // 0 is a valid count, kept apart from "not given" by the optional field; 200 ticks are 10 s of
  // match time.
  app->add_option("--ticks", options.Ticks, "play N ticks of 0.05 s, or fewer when the match ends first\n"
                  "(required when the half length is 0)")
      ->type_name("N")
      ->transform(vfoot::options::WholeNumber(0));
  // A seed of 0 has a meaning of its own, so the field is optional and a missing seed stays
  // distinct from it.
  vfoot::options::AddSeedOption(*app, options.Seed,
                                "use seed S instead of the one in arg.cfg; 0 takes a seed from the clock,\n"
                                "and the seed used is printed (the first line, or \"seed\" with --json)");
  app->add_flag("--json", options.Json, "print one JSON object instead of text");
  app->add_flag("--hash", options.Hash,
                "also print two hashes once, at the end: \"snapshot hash\", one FNV-1a\n"
                "value chained over the published block at the kickoff and after every\n"
                "tick, and \"state hash\", of every field of the final match state");
  auto* hand = app->add_option("--hand", options.HandNumber,
                               "steer robot N by hand toward the field point given by --target")
                   ->type_name("N")
                   ->transform(WholeInt32());
  // One argument fills two fields, which a plain binding cannot do, so a callback splits it.
  auto* target = app->add_option_function<std::string>(
                        "--target",
                        [&options](const std::string& text) {
                          // Splits at the first comma. "1,2,3" leaves "2,3" as the second half and
                          // "3," leaves an empty one; ParseReal refuses both. A space after the
                          // comma passes, since strtod skips leading blanks.
                          const auto comma = text.find(',');
                          double x = 0, y = 0;
                          if (comma == std::string::npos || !ParseReal(text.substr(0, comma), x) ||
                              !ParseReal(text.substr(comma + 1), y)) {
                            throw CLI::ValidationError("--target", "needs X,Y, not '" + text + "'");
                          }
                          // Set after both halves were read, so TargetX never has a value without
                          // TargetY.
                          options.TargetX = x;
                          options.TargetY = y;
                        },
                        "the hand-steering target X,Y in field coordinates")
                     ->type_name("X,Y");
  vfoot::options::AddTeamOptions(*app, options.Team1Library, options.Team2Library);
  app->add_flag("--in-process", options.InProcess,
                "call the agents in this process, as the window does, instead of in a\n"
                "locked-down host process per team (for debugging an agent)");
  app->add_flag("--weak-sandbox", options.WeakSandbox,
                "where the kernel refuses the sandbox's namespaces (or bubblewrap is\n"
                "missing), play in a weaker sandbox without them instead of refusing");
  // Given by the tournament only, so hidden from the help.
  app->add_option("--watch", options.WatchSegment)
      ->group("")
      ->transform(vfoot::options::WholeNumber(0, std::numeric_limits<int>::max()));
  // Starts at 1, so 0 cannot be used to mean "no limit"; the upper end is the sandbox's own
  // constant.
  app->add_option("--call-limit", options.CallLimitMilliseconds,
                  "wall time one agent call may take, in milliseconds (default 1000); a call\n"
                  "over it gives its robot zero commands and its host is started afresh")
      ->type_name("MS")
      ->transform(vfoot::options::WholeNumber(1, sandbox::MaxCallLimitMilliseconds));
  // The field is a double, so parts of a second are accepted, unlike the whole-number options
  // around it.
  app->add_option("--team-cpu", options.TeamCpuSeconds,
                  "processor seconds each team's agent may use over the match (default 600);\n"
                  "after that its robots get zero commands")
      ->type_name("S")
      ->check(vfoot::options::PositiveNumber());
  app->add_option("--team-wall", options.TeamWallSeconds,
                  "wall-clock seconds each team's agent may take over the match, its calls and\n"
                  "its loading (default 600); after that its robots get zero commands")
      ->type_name("S")
      ->check(vfoot::options::PositiveNumber());
  // The upper end, 1 << 20, is 1048576 MiB, or 1 TiB. It is written as int64_t to match the field.
  app->add_option("--team-memory", options.TeamMemoryMegabytes,
                  "memory each team's agent hosts may use together, in MiB (default 1024)")
      ->type_name("MB")
      ->transform(vfoot::options::WholeNumber(16, int64_t{1} << 20));
  // At most 1000000 microseconds, one second of busy waiting; 0 is allowed and skips the spinning.
  app->add_option("--sandbox-spin", options.SandboxSpinMicroseconds,
                  "microseconds the simulator and a host busy-wait for each other before\n"
                  "sleeping (default 200); 0 suits many matches at once on a busy machine")
      ->type_name("US")
      ->transform(vfoot::options::WholeNumber(0, 1000000));
  // The folder must already exist when the arguments are parsed, so a mistyped one is refused
  // before the match begins.
  app->add_option("--agent-log", options.AgentLogDir,
                  "write what the agents print to DIR/team1.log and DIR/team2.log (at most\n"
                  "1 MiB each) instead of discarding it; in-process to DIR/agents.log, both\n"
                  "teams together (else to standard error)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  AddRecordingOptions(*app, options);
  // needs() works one way, so it is declared in both directions: --hand and --target come together
  // or not at all, and the runner never gets a robot without a target.
  hand->needs(target);
  target->needs(hand);
  return app;
}

// Each call starts from the struct's defaults. The app refers to the local struct and is gone when
// the caller receives its value.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error) {
  RunnerOptions options;
  auto app = MakeRunnerApp(options);
  if (!vfoot::options::ParseQuietly(*app, args, error)) return std::nullopt;
  return options;
}

}  // namespace vfoot
