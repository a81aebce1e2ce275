// A recording as a match page: every tick rebuilt from the recording and
// written as one self-contained HTML file (web/match_page.h).
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "lang/texts.h"
#include "record/replay.h"
#include "web/match_frames.h"

namespace vfoot::cli {

// The recorded libraries' file names, "Команда 1"/"Команда 2" (in `texts`'
// language) for a team that had none.
std::array<std::string, 2> LibraryNames(const record::Replay& replay, const lang::Texts& texts);

// Ticks 0..LastTick() of the replay as frames, each checked against the
// recording as it is made (ShownTo says where a recording that is not whole
// or not as recorded stops).
web::MatchFrames ReplayFrames(record::Replay& replay, const std::array<std::string, 2>& teamNames);

// Builds the page in memory and writes it whole (output::WriteWhole), so
// that a failure or a kill leaves no part of one and what OUT was stays.
// The sprites come from `matchDir`'s BMP/ (in any case). Returns false after
// printing why on standard error. The page's words are in `texts`' language.
bool WriteReplayPage(record::Replay& replay, const std::filesystem::path& matchDir, const std::filesystem::path& out,
                     const std::array<std::string, 2>& teamNames, const lang::Texts& texts);

}  // namespace vfoot::cli
