// Command line of vfoot-tournament: the round robin itself, and its
// subcommands plan, collect and play (one match of a plan).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vfoot {

struct TournamentOptions {
  enum class Command { Run, Plan, Collect, Play };
  Command Mode = Command::Run;
  std::vector<std::string> Entrants;  // NAME=PATH or PATH
  std::string Format = "round-robin";  // tournament::FormatName()
  std::optional<int32_t> Rounds;      // --rounds, Swiss
  std::optional<int32_t> LadderMatches;  // --matches, ladder
  bool SeedsGiven = false;
  std::string MatchDir = ".";
  bool DefaultMatch = false;  // --default-match: MatchDir becomes the installed default match
  int32_t Seeds = 2;
  uint64_t MasterSeed = 1;
  int32_t Jobs = 0;  // 0: one per core
  std::optional<int64_t> Ticks;
  bool InProcess = false;
  std::optional<int32_t> CallLimitMs;
  std::string Lang;  // of the report and the pages
  std::optional<double> TeamWallSeconds;
  bool WeakSandbox = false;
  std::string Out;
  std::string MatchId;  // for play
};

std::unique_ptr<CLI::App> MakeTournamentApp(TournamentOptions& options);

// What a parse left out that the mode needs ("" when nothing).
std::string Missing(const TournamentOptions& options);

// The first entrant whose library file is not there (a usage error: a typo
// is no entrant), as a message; "" when every one is.
std::string MissingLibrary(const TournamentOptions& options);

// Parses argv[1..]; on a usage error returns nullopt with `error` set.
std::optional<TournamentOptions> ParseTournamentOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace vfoot
