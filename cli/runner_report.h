// What the runner says besides the score: which team a goal counts for,
// which libraries play, why a match stopped before --ticks ran out, and
// whether --hand names a robot of the match.
#pragma once

#include <cstdint>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "agents/agents.h"
#include "match/match.h"

namespace vfoot::cli {

// "team 1 scores, 1:0": a goal in the right goal (result 1) counts for team
// 1, which attacks it, one in the left goal for team 2; then the score.
std::string GoalScorer(int32_t result, int32_t goalsRight, int32_t goalsLeft);

// "team N agent PATH" per team, "team N agent none" when it has none, and
// "team N agent recording FILE" for one that replays the recording FILE
// (`recorded`, as RecordedSources gives it).
void PrintTeamAgents(std::FILE* out, const AgentTable& agents, const std::array<std::string, 2>& recorded);

// The line that says the match ended before `asked` ticks were played.
std::string FinalWhistleLine(int64_t played, int64_t asked);

// Why `number` (from --hand) names no robot of `match`, or nullopt.
std::optional<std::string> HandNumberProblem(int32_t number, const Match& match);

}  // namespace vfoot::cli
