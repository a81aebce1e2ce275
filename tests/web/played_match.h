// The frames of a match played in this process with its folder's agents,
// for the page tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "agents/agents.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "web/match_frames.h"

namespace vfoot::testing {

// Plays the match in `dir` with `seed` to its end, or for `ticks` ticks.
inline web::MatchFrames PlayFrames(const std::filesystem::path& dir, int32_t seed,
                                   std::optional<int64_t> ticks = std::nullopt) {
  LoadOptions load;
  load.Seed = seed;
  auto match = LoadMatch(dir, load);
  const AgentTable agents = LoadAgents(dir);
  InProcessTeams teams(agents);
  match->Agents = teams.Seats();
  match->Hand.HandNumber = -1;
  const AgentCallScope calls;
  web::MatchFrames frames = web::StartFrames(match->Model, match->World);
  for (int64_t t = 0; ticks ? t < *ticks : match->World.State.Half < 3; ++t) {
    const int32_t goal = MatchTick(*match);
    web::AddFrame(frames, match->World, goal);
  }
  return frames;
}

}  // namespace vfoot::testing
