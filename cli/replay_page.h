// A recording as a match page: every tick rebuilt from the recording and
// written as one self-contained HTML file (web/match_page.h).
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "record/replay.h"
#include "web/match_frames.h"

namespace vfoot::cli {

// Ticks 0..LastTick() of the replay as frames; the teams named by the
// recorded libraries ("Team 1"/"Team 2" for a team that had none).
web::MatchFrames ReplayFrames(record::Replay& replay);

// Writes the page to `out` through a temporary file beside it, so that a
// failure leaves no page behind. The sprites come from `matchDir`'s BMP/.
// Returns false after printing why on standard error.
bool WriteReplayPage(record::Replay& replay, const std::filesystem::path& matchDir, const std::filesystem::path& out);

}  // namespace vfoot::cli
