// Command line of the headless runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vfoot {

struct RunnerOptions {
  std::string Dir = ".";
  std::optional<int64_t> Ticks;  // play this many ticks instead of to the end
  std::optional<int32_t> Seed;
  bool Json = false;
  bool Hash = false;  // also print a hash chained over every tick's block
  std::optional<int32_t> HandNumber;
  std::optional<double> TargetX, TargetY;
  bool Help = false;
};

// Parses argv[1..]; on a usage error returns nullopt with `error` set.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const RunnerUsage;

}  // namespace vfoot
