// The runner's --png without the window libraries in the runner: the match
// is recorded (to --record's file, or a scratch one) and vfoot-replay, the
// program beside this one, draws its last tick with the window's drawing.
// The runner so starts as fast as before, and the pixels are those of
// vfoot-replay --png-at by construction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/runner_options.h"

namespace vfoot::cli {

// A fresh scratch file for the recording a picture is drawn from.
std::string ScratchRecordingPath();

// Why --png could not be drawn after the match, as far as that can be known
// before it: vfoot-replay is not beside the runner, or the picture cannot
// be created (its folder is missing or unwritable, it names a folder).
// Says nothing when --png is not given.
std::optional<std::string> PictureProblem(const RunnerOptions& options);

// Runs vfoot-replay RECORDING --png-at TICK options.Png --dir options.Dir;
// false when it failed (it says why on standard error).
bool DrawRunnerPng(const std::string& recording, int64_t tick, const RunnerOptions& options);

}  // namespace vfoot::cli
