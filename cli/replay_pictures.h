// Pictures of a recording as the window draws it: one tick into a PNG, a
// stretch of ticks into a video (ffmpeg). Built with the window library;
// without it they say so and fail.
#pragma once

#include <string>

#include "cli/replay_options.h"
#include "record/replay.h"

namespace vfoot::cli {

// Each returns false after printing why on standard error. The ticks asked
// for lie within the recording and a video's frames within MaxVideoFrames
// (the caller checks them).
bool WriteReplayPng(record::Replay& replay, const ReplayOptions& options);
bool WriteReplayVideo(record::Replay& replay, const ReplayOptions& options);

}  // namespace vfoot::cli
