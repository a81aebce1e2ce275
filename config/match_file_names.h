// The configuration files of a match folder: the rules and both line-ups,
// by the names a folder spells them with (found in any case, FindFile).
#pragma once

#include <array>

namespace vfoot {

inline constexpr std::array<const char*, 3> MatchFileNames = {"arg.cfg", "TEAM1.cfg", "TEAM2.cfg"};

}  // namespace vfoot
