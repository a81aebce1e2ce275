// What a tournament is: its entrants, its settings, the seeds derived from
// the master seed and the schedule of matches. Written to OUTDIR as
// "tournament.json" so that every later step (playing one match on another
// host, collecting, resuming) works from the same plan.
//
// A round robin's schedule is known from the start. A Swiss or ladder
// tournament pairs each round from the results of the rounds before it, so
// its plan holds the rounds paired so far and grows (ExtendSchedule in
// tournament/rounds.h) once every match of its last round has a result.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tournament/entrants.h"
#include "tournament/match_folder.h"

namespace vfoot::tournament {

enum class Format { RoundRobin, Swiss, Ladder };

// "round-robin", "swiss", "ladder": the spelling of --format and of the plan.
std::string FormatName(Format format);
std::optional<Format> FormatNamed(const std::string& name);

struct Settings {
  tournament::Format Format = Format::RoundRobin;
  int32_t Rounds = 0;            // Swiss: rounds; ladder: matches per entrant (one a round)
  std::string MatchDir;          // options::AbsoluteFolder()
  MatchFileDigests MatchFiles;   // when planned; empty in plans older than the digests
  int32_t SeedsPerPair = 2;      // matches per pairing and side (not for a ladder)
  uint64_t MasterSeed = 1;
  std::optional<int64_t> Ticks;  // short matches of this many ticks
  bool InProcess = false;        // agents called inside the runner, not in sandboxed hosts
  std::optional<int32_t> CallLimitMs;  // the runner's wall limit of one agent call
  std::string Lang = "ru";       // the language of the report and the pages (--lang)
  std::optional<double> TeamWallSeconds;  // the runner's wall budget of a team's agent
  bool WeakSandbox = false;  // the runners may take the weak sandbox where namespaces are refused
};

struct MatchJob {
  std::string Id;         // also the name of its result and recording files
  int32_t Team1 = 0;      // entrant indices
  int32_t Team2 = 0;
  int32_t Seed = 0;
  int32_t Round = 0;      // 1, 2, ... in a Swiss or ladder tournament; 0 in a round robin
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

// "0001": the id of the match at `index` in the schedule.
std::string MatchId(size_t index);

// The plan before any result. A round robin: every ordered pair of
// different entrants for every seed, seed by seed, so that a tournament
// stopped early has played every pairing about equally. A pairing is left
// out when the first cannot play team 1 or the second cannot play team 2.
// A Swiss or ladder tournament: its first round (tournament/rounds.h).
// A ladder's seeds are one per round, not per pairing.
Plan MakePlan(std::vector<Entrant> entrants, Settings settings);

inline constexpr int32_t MaxRounds = 1000000;

// Whether a played round count is allowed for `entrants` in this format
// ("" when it is; else why not).
std::string RoundsRefusal(const Settings& settings, size_t entrants);

nlohmann::ordered_json PlanToJson(const Plan& plan);
// Throws TournamentError when the text is not a plan. The match folder comes
// back in its normal form, also from plans that kept a trailing separator.
// A round robin's schedule and a Swiss or ladder tournament's first round
// must follow from the entrants and seeds; later rounds are taken as written
// (they were paired from results the plan does not hold).
Plan PlanFromJson(const std::string& text);

}  // namespace vfoot::tournament
