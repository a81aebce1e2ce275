// What a tournament is: its entrants, its settings, the seeds derived from
// the master seed and the schedule of matches. Written to OUTDIR as
// "tournament.json" so that every later step (playing one match on another
// host, collecting, resuming) works from the same plan.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tournament/entrants.h"
#include "tournament/match_folder.h"

namespace vfoot::tournament {

struct Settings {
  std::string MatchDir;          // options::AbsoluteFolder()
  MatchFileDigests MatchFiles;   // when planned; empty in plans older than the digests
  int32_t SeedsPerPair = 2;      // matches per pairing and side
  uint64_t MasterSeed = 1;
  std::optional<int64_t> Ticks;  // short matches of this many ticks
  bool InProcess = false;        // agents called inside the runner, not in sandboxed hosts
  std::optional<int32_t> CallLimitMs;  // the runner's wall limit of one agent call
};

struct MatchJob {
  std::string Id;         // also the name of its result and recording files
  int32_t Team1 = 0;      // entrant indices
  int32_t Team2 = 0;
  int32_t Seed = 0;
};

struct Plan {
  tournament::Settings Settings;
  std::vector<Entrant> Entrants;
  std::vector<int32_t> Seeds;
  std::vector<MatchJob> Matches;
};

// `count` match seeds from the master seed, each in 1..2^31-1 (0 would take
// a seed from the clock) and all different.
std::vector<int32_t> DeriveSeeds(uint64_t master, int32_t count);

// Every ordered pair of different entrants for every seed, seed by seed, so
// that a tournament stopped early has played every pairing about equally.
// A pairing is left out when the first cannot play team 1 or the second
// cannot play team 2.
Plan MakePlan(std::vector<Entrant> entrants, Settings settings);

nlohmann::ordered_json PlanToJson(const Plan& plan);
// Throws TournamentError when the text is not a plan. The match folder comes
// back in its normal form, also from plans that kept a trailing separator.
Plan PlanFromJson(const std::string& text);

}  // namespace vfoot::tournament
