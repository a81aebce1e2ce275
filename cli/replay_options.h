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
  bool DefaultMatch = false;  // --default-match: Dir becomes the installed default match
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
  std::string Lang;    // the language of --html's page
};

// Parsing refuses what would do nothing or contradict itself: no action,
// --json with --csv or --verify (one standard output), an option that no
// action given uses, --from after --to, a GIF rate its frame delays cannot
// keep, and an output that is the recording, a bitmap or another output.
std::unique_ptr<CLI::App> MakeReplayApp(ReplayOptions& options);

// Parses argv[1..]; on a usage error returns nullopt with `error` set.
std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& args, std::string& error);

// Whether --video makes a GIF (else an MP4), by its name.
bool IsGif(const std::string& file);

// Match ticks per frame of --video: --speed match seconds per second of
// video at --fps frames per second.
double VideoTicksPerFrame(const ReplayOptions& options);

// The frames of a video of ticks from..to; a double, since a tiny --speed
// makes more than any integer holds.
double VideoFrameCount(int64_t from, int64_t to, const ReplayOptions& options);

// The most frames one video is made of: about 14 hours at 20 per second.
inline constexpr double MaxVideoFrames = 1e6;

}  // namespace vfoot
