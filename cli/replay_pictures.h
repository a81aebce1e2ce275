// Pictures of a match as the window draws it: one tick into a PNG, a stretch
// of ticks into a video (ffmpeg), and the runner's picture after its last
// tick. Built with the window library; without it they say so and fail.
#pragma once

#include <string>

#include "cli/replay_options.h"
#include "cli/runner_options.h"
#include "match/match.h"
#include "record/replay.h"

namespace vfoot::cli {

// Each returns false after printing why on standard error.
bool WriteReplayPng(record::Replay& replay, const ReplayOptions& options);
bool WriteReplayVideo(record::Replay& replay, const ReplayOptions& options);
bool WriteRunnerPng(const Match& match, const RunnerOptions& options);

}  // namespace vfoot::cli
