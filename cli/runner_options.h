// Command line of the headless runner.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/call_limit.h"

namespace vfoot {

struct RunnerOptions {
  std::string Dir = ".";
  bool DefaultMatch = false;  // --default-match: Dir becomes the installed default match
  std::optional<int64_t> Ticks;  // play this many ticks instead of to the end
  std::optional<int32_t> Seed;
  bool Json = false;
  bool Hash = false;  // also print the block hash chained over every tick and the final state hash
  std::optional<int32_t> HandNumber;
  std::optional<double> TargetX, TargetY;
  // Library files played instead of the folder's Team1/Team2 libraries.
  std::optional<std::string> Team1Library, Team2Library;
  // The agent sandbox: off, the wall time of a call, each team's processor
  // time, and where the agents' own output goes.
  bool InProcess = false;
  bool WeakSandbox = false;  // the weak sandbox where the kernel refuses namespaces
  std::optional<int> WatchSegment;  // --watch: where a tournament learns whose agent is called
  int64_t CallLimitMilliseconds = sandbox::DefaultCallLimitMilliseconds;
  double TeamCpuSeconds = 600;
  double TeamWallSeconds = 600;
  int64_t TeamMemoryMegabytes = 1024;
  int64_t SandboxSpinMicroseconds = 200;
  std::optional<std::string> AgentLogDir;
  std::string Record;    // write the match to this recording
  std::string From;      // play on from this recording ...
  std::optional<int64_t> At;        // ... at this tick
  std::optional<int32_t> KeepTeam;  // this team replays its recorded commands
  std::string Png;       // draw the field after the last tick into this PNG
};

// The runner's options, bound to `options`; the target is split into
// TargetX and TargetY when parsing succeeds.
std::unique_ptr<CLI::App> MakeRunnerApp(RunnerOptions& options);

// Parses argv[1..]; on a usage error returns nullopt with `error` set.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace vfoot
