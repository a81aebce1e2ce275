// The configuration files of a match folder: the rules and both line-ups,
// by the names a folder spells them with (found in any case, FindFile).
#pragma once

#include <array>

namespace vfoot {

inline constexpr const char* RulesFileName = "arg.cfg";
inline constexpr const char* Team1FileName = "TEAM1.cfg";
inline constexpr const char* Team2FileName = "TEAM2.cfg";

inline constexpr std::array<const char*, 3> MatchFileNames = {RulesFileName, Team1FileName, Team2FileName};

}  // namespace vfoot
