/*
 * Defines the vfoot-tournament command line with CLI11 and turns arguments into a
 * TournamentOptions. MakeTournamentApp binds each option to a field, and the callback of a
 * subcommand sets Mode, which stays Run when none is named. ParseTournamentOptions parses and then
 * calls Missing for the rules that span several options. MissingLibrary looks at the disk and is
 * not part of parsing, so the caller has to call it separately.
 */
#include "cli/tournament_options.h"

#include "config/interpreter_command.h"

#include "options/command_line.h"
#include "options/language_option.h"
#include "options/match_folder.h"
#include "options/number_checks.h"
#include "options/path_checks.h"
#include "tournament/entrants.h"
#include "sandbox/call_limit.h"

namespace vfoot {
namespace {

// The options a tournament is made of, for the round robin and for plan.
void AddTournamentOptions(CLI::App& app, TournamentOptions& o) {
  // Not marked required: the subcommands of the top level do without them
  // (Missing() checks them).
  app.add_option("ENTRANT", o.Entrants, "an agent library, PATH or NAME=PATH (the name is else the file name)");
  // IsMember admits just the three spellings that Missing compares Format with, so its tests need
  // no case for an unknown format.
  app.add_option("--format", o.Format,
                 "round-robin (every pairing, the default), swiss (--rounds R: each round pairs\n"
                 "entrants of equal points who have not met, on both sides) or ladder (--matches K:\n"
                 "each entrant plays K matches, one a round, against opponents of near rating)")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"round-robin", "swiss", "ladder"}));
  // Rounds is optional, as LadderMatches is, so that Missing can tell an option left out from one
  // given with the wrong format.
  app.add_option("--rounds", o.Rounds, "rounds of a --format swiss tournament")
      ->type_name("R")
      ->transform(vfoot::options::WholeNumber(1, 1000000));
  app.add_option("--matches", o.LadderMatches, "matches of each entrant in a --format ladder tournament")
      ->type_name("K")
      ->transform(vfoot::options::WholeNumber(1, 1000000));
  vfoot::options::AddMatchFolder(app, o.MatchDir, o.DefaultMatch,
                                 "the match folder whose configuration every match plays (default: .)", "play",
                                 false);
  // Seeds starts at 2, so its value cannot show whether the user gave it. SeedsGiven records that,
  // and so a ladder refuses even an explicit --seeds 2.
  app.add_option("--seeds", o.Seeds,
                 "matches per pairing and side, each with its own seed (default: 2; a ladder\n"
                 "plays one match a pairing, with a seed of its own each round)")
      ->type_name("N")
      ->transform(vfoot::options::WholeNumber(1, 1000000))
      ->each([&o](const std::string&) { o.SeedsGiven = true; });
  // Refused rather than wrapped: "-5" would become a huge unsigned seed.
  app.add_option("--master-seed", o.MasterSeed, "the seed the match seeds are derived from (default: 1)")
      ->type_name("S")
      ->transform(vfoot::options::WholeNumber(0));
  // The least value is 1; whole matches are asked for by leaving the option out, which keeps Ticks
  // empty.
  app.add_option("--ticks", o.Ticks, "play N ticks per match instead of whole matches (quick trials)")
      ->type_name("N")
      ->transform(vfoot::options::WholeNumber(1));
  app.add_flag("--in-process", o.InProcess,
               "call the agents inside each runner process instead of sandboxed hosts:\n"
               "much faster, for trusted entrants only");
  // The upper bound is the sandbox's own constant, so the two cannot drift apart. Left out, the
  // field stays empty and the runner's default applies.
  app.add_option("--call-limit", o.CallLimitMs,
                 "wall time one sandboxed agent call may take, in milliseconds (the runner's\n"
                 "default: 1000); a longer call gives its robot zero commands")
      ->type_name("MS")
      ->transform(vfoot::options::WholeNumber(1, vfoot::sandbox::MaxCallLimitMilliseconds));
  vfoot::options::AddLanguageOption(app, o.Lang, "the report and the match pages");
  // Unlike the whole-number options this one fills a double, so it is checked for being positive
  // and not transformed.
  app.add_option("--team-wall", o.TeamWallSeconds,
                 "wall-clock seconds each sandboxed agent may take over a match (the runner's\n"
                 "default: 600); with the call limit it bounds how long a match may run")
      ->type_name("S")
      ->check(vfoot::options::PositiveNumber());
  app.add_flag("--weak-sandbox", o.WeakSandbox,
               "where the kernel refuses the sandbox's namespaces, probe and play in the\n"
               "weak sandbox instead of refusing (vfoot-match --weak-sandbox)");
  app.add_option("--out", o.Out, "the output folder: results, recordings, standings, report")
      ->type_name("OUTDIR");
}

}  // namespace

// The app keeps references to the fields of `o`, and its callbacks capture `o` as well. `o` must
// therefore stay in place and outlive the app.
std::unique_ptr<CLI::App> MakeTournamentApp(TournamentOptions& o) {
  auto app = std::make_unique<CLI::App>();
  vfoot::options::ConfigureApp(
      *app, "vfoot-tournament",
      "Plays a tournament: by default a round robin, every entrant against every other, as team 1\n"
      "and as team 2, --seeds seeds each; or a Swiss or ladder tournament (--format). Every match\n"
      "runs in its own vfoot-match process. Results are kept in OUTDIR as each match ends, so\n"
      "running the same command again plays only what is missing.");
  AddTournamentOptions(*app, o);
  // Added to the top level only: plan writes the matches down and plays none, so it does not take
  // --jobs.
  app->add_option("--jobs", o.Jobs, "matches played at once (default: one per core)")
      ->type_name("N")
      ->transform(vfoot::options::WholeNumber(1, 4096));

  auto* plan = app->add_subcommand("plan", "write OUTDIR/jobs.txt, one command line per match, and a Slurm script");
  // The same options are registered a second time, on the subcommand, so that they can follow the
  // word plan. Both sets write to the same fields, and later code need not know which was used.
  AddTournamentOptions(*plan, o);
  plan->callback([&o] { o.Mode = TournamentOptions::Command::Plan; });

  auto* collect = app->add_subcommand("collect", "build the standings from the results in OUTDIR");
  // This positional fills the same Out that --out fills above, so the output folder is read from
  // one field in every mode. It is required here, which is why Missing need not ask for it in this
  // mode.
  collect->add_option("OUTDIR", o.Out, "the output folder of a plan")->required();
  collect->callback([&o] { o.Mode = TournamentOptions::Command::Collect; });

  auto* play = app->add_subcommand("play", "play one match of the plan in OUTDIR (the lines of jobs.txt)");
  play->add_option("OUTDIR", o.Out, "the output folder of a plan")->required();
  play->add_option("MATCH", o.MatchId, "the match's id")->required();
  play->callback([&o] { o.Mode = TournamentOptions::Command::Play; });

  // The round robin's own options belong to it alone.
  app->require_subcommand(0, 1);
  return app;
}

std::string Missing(const TournamentOptions& o) {
  using Mode = TournamentOptions::Command;
  // Collect and play work from an existing plan and have their required arguments enforced by
  // CLI11, so the rules below do not apply to them.
  if (o.Mode != Mode::Run && o.Mode != Mode::Plan) return "";
  if (o.Entrants.size() < 2) return "a tournament needs at least two ENTRANTs";
  if (o.Out.empty()) return "--out OUTDIR is required";
  // The formats are checked both ways: first that each has the number it needs, then that no
  // number is given to a format that would ignore it. With --format swiss --rounds 5 --matches 3
  // the first pair passes and the --matches test refuses. Only the first problem found is
  // returned.
  if (o.Format == "swiss" && !o.Rounds) return "--format swiss needs --rounds R";
  if (o.Format == "ladder" && !o.LadderMatches) return "--format ladder needs --matches K";
  if (o.Format != "swiss" && o.Rounds) return "--rounds goes with --format swiss only";
  if (o.Format != "ladder" && o.LadderMatches) return "--matches goes with --format ladder only";
  if (o.Format == "ladder" && o.SeedsGiven) return "--seeds does not go with --format ladder (one match a pairing)";
  return "";
}

std::string MissingLibrary(const TournamentOptions& o) {
  for (const std::string& argument : o.Entrants) {
    try {
      const tournament::Entrant entrant = tournament::ParseEntrant(argument);
      // An interpreter command is no single library file, so the file check below would wrongly
      // refuse it.
      if (vfoot::ParseInterpreterCommand(entrant.Library)) continue;  // its files are the probe's to check
      if (const std::string problem = vfoot::options::FileProblem(entrant.Library, "an agent library file");
          !problem.empty()) {
        return "entrant " + entrant.Name + ": " + problem;
      }
    } catch (const tournament::TournamentError&) {
      // A name that is none is refused with the rest of the entrants' checks.
    }
  }
  return "";
}

std::optional<TournamentOptions> ParseTournamentOptions(const std::vector<std::string>& args, std::string& error) {
  // Declared before the app, so that it is destroyed after the app that refers to it.
  TournamentOptions options;
  auto app = MakeTournamentApp(options);
  if (!vfoot::options::ParseQuietly(*app, args, error)) return std::nullopt;
  // On success this leaves `error` empty, whatever the caller had in it.
  error = Missing(options);
  if (!error.empty()) return std::nullopt;
  return options;
}

}  // namespace vfoot
