// Readers of the match parameter file and the team line-up files.
#pragma once

#include <cstdint>

#include "config/config.h"
#include "sim/records.h"

namespace vfoot {

// Lines 1 and 2 of the match parameter file held in `config`. On failure
// returns false with config.Failure filled.
bool ReadTeamSizes(Config& config, int32_t& team1, int32_t& team2);

// Lines 3..22 into `game` and row 0 of `face`, with the derived FieldRight
// and FieldBottom. On failure returns false with config.Failure filled.
bool ReadMatchParameters(Config& config, MatchParameters& game, Face& face);

// The line-up file held in `config` for team `team` (1, anything else is
// team 2) into `face` (game.Team1Count robots), then frees the lines. On
// failure returns false with config.Failure filled.
bool ReadTeamFile(Config& config, const MatchParameters& game, Face& face, int team);

}  // namespace vfoot
