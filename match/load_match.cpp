/*
 * Builds a match that is ready to tick from the files of one folder. LoadMatch owns the Config and
 * calls ReadMatch, which takes the team sizes from the parameter file, creates the Match with
 * them, reads both team files into it, seeds the generator, places the kickoff and ends with
 * StartMatch. A reader that returns false has left its failure in the Config, which Refuse turns
 * into a ConfigError.
 */
#include <chrono>
#include <memory>

#include "config/config.h"
#include "config/config_error.h"
#include "config/match_file_names.h"
#include "config/readers.h"
#include "match/match.h"

namespace vfoot {

namespace {

// Taken during static initialisation, i.e. as the process starts.
const std::chrono::steady_clock::time_point ProcessStart = std::chrono::steady_clock::now();

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
uint32_t MillisecondsSinceStart() {
  const auto elapsed = std::chrono::steady_clock::now() - ProcessStart;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Releases the store's lines on every way out while a file is loaded.
class LoadedLines {
 public:
  LoadedLines(Config& config, const std::filesystem::path& dir, const std::string& name)
      : config_(config) {
    ReadLines(config_, dir, name);
    loaded_ = true;
  }
  ~LoadedLines() { Free(); }
  // The flag makes a second call do nothing, so an early Free and the destructor together release
  // the lines once.
  void Free() {
    if (loaded_) FreeLines(config_);
    loaded_ = false;
  }

 private:
  Config& config_;
  bool loaded_ = false;
};

// The parameter file's values are on its first 22 lines.
constexpr int32_t ParameterLines = 22;

[[noreturn]] void Refuse(Config& config) {
  throw ConfigError(ConfigError::Kind::BadContent, config.FileName, config.Failure.Line,
                    config.Failure.Text, config.Failure.Reason, config.Folder);
}

// The match, or a ConfigError; the caller adds the warnings to it.
std::unique_ptr<Match> ReadMatch(Config& config, const std::filesystem::path& dir, const LoadOptions& options) {
  LoadedLines parameters(config, dir, RulesFileName);
  WarnAboutCutLines(config, ParameterLines);
  int32_t team1 = 0, team2 = 0;
  if (!ReadTeamSizes(config, team1, team2)) Refuse(config);

  // The body count is fixed at construction, so the team sizes have to be read first; teams of 5
  // and 5 give 11 bodies with the ball.
  auto match = std::make_unique<Match>(team1 + team2 + 1);
  PGameData& game = match->Game;
  game.Team1Count = team1;
  if (!ReadMatchParameters(config, game, match->Face)) Refuse(config);
  // Ends the parameter file's hold on the Config before the team files are read through the same
  // object.
  parameters.Free();

  game.Team1 = 1;
  // With a Team1Count of 5, team 1 starts at body 1 and team 2 at body 6.
  game.Team2 = 1 + game.Team1Count;

  if (!ReadTeamFile(config, game, match->Face, 1, dir, Team1FileName)) Refuse(config);
  if (!ReadTeamFile(config, game, match->Face, 2, dir, Team2FileName)) Refuse(config);

  const int32_t seed = options.Seed.value_or(game.Seed);
  // A 0 from options.Seed counts as no seed too and falls through to SeedForZero. A negative seed
  // keeps its bits: -1 seeds with 4294967295 and is stored in SeedUsed as -1 again.
  const uint32_t used =
      seed != 0 ? static_cast<uint32_t>(seed) : options.SeedForZero.value_or(MillisecondsSinceStart());
  match->SeedUsed = static_cast<int32_t>(used);
  RandomSeed(match->Random, used);
  PlaceKickoff(match->Face, game, match->Random);

  StartMatch(*match);
  return match;
}

}  // namespace

std::unique_ptr<Match> LoadMatch(const std::filesystem::path& dir, const LoadOptions& options) {
  auto config = std::make_unique<Config>();
  std::unique_ptr<Match> match;
  try {
    match = ReadMatch(*config, dir, options);
  } catch (ConfigError& error) {
    // Caught by reference, so the bare throw below passes on this same error with the warnings in
    // it.
    error.warnings = config->Warnings;
    throw;
  }
  if (options.Warnings) {
    *options.Warnings = config->Warnings;
  } else {
    ReportConfigWarnings(config->Warnings);
  }
  return match;
}

void StartMatch(Match& match) {
  match.Workspace.Reserve(match.Game.Count, match.Game.MaxDepth);
  match.Snapshot.Allocate(match.Game.Count);
  match.Collector.Reserve(match.Game.Count);
  // A negative Count converted to size_t would ask for a huge vector, hence the 0.
  match.Commands.assign(static_cast<std::size_t>(match.Game.Count > 0 ? match.Game.Count : 0), RobotCommand{});
  FillSnapshot(match.Snapshot, match.Game);
  match.State.Clock = 0;
  match.State.Half = 1;
}

}  // namespace vfoot
