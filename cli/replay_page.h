// A recording as a match page: every tick rebuilt from the recording and
// written as one self-contained HTML file (web/match_page.h).
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "record/replay.h"
#include "web/match_frames.h"

namespace vfoot::cli {

// The recorded libraries' file names, "Team 1"/"Team 2" for a team that had none.
std::array<std::string, 2> LibraryNames(const record::Replay& replay);

// Ticks 0..LastTick() of the replay as frames.
web::MatchFrames ReplayFrames(record::Replay& replay, const std::array<std::string, 2>& teamNames);

// Writes the page to `out` through a temporary file beside it, so that a
// failure leaves no page behind. The sprites come from `matchDir`'s BMP/ (in any case).
// Returns false after printing why on standard error.
bool WriteReplayPage(record::Replay& replay, const std::filesystem::path& matchDir, const std::filesystem::path& out,
                     const std::array<std::string, 2>& teamNames);

}  // namespace vfoot::cli
