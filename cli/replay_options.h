// Command line of vfoot-replay.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vfoot {

struct ReplayOptions {
  std::string File;
  std::string Dir = ".";  // the match folder whose BMP/ draws the field
  bool Verify = false;
  bool Json = false;
  bool Csv = false;
  std::optional<int64_t> PngTick;
  std::string Png;
  std::string Video;
  std::string Html;
  std::optional<int64_t> From, To;
  double Speed = 1.0;
  int32_t Fps = 20;
  int32_t Labels = 0;  // 0 none, 1 numbers, 2 the robots' labels
};

std::unique_ptr<CLI::App> MakeReplayApp(ReplayOptions& options);

// Parses argv[1..]; on a usage error returns nullopt with `error` set.
std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace vfoot
