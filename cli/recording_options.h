// The runner's options about recordings: writing one, playing on from one,
// and drawing the field into a PNG.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/runner_options.h"

namespace vfoot {

void AddRecordingOptions(CLI::App& app, RunnerOptions& options);

}  // namespace vfoot
