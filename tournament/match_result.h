// The result of one match as the tournament keeps it: one JSON line holding
// only what the match decided (no timings), so that a replayed match gives
// the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tournament/plan.h"

namespace vfoot::tournament {

struct SideResult {
  int32_t Goals = 0;
  std::string Status = "ok";              // of its agent: ok, faulted, stopped, missing
  std::map<std::string, int64_t> Faults;  // by kind
};

struct MatchResult {
  std::string Id;
  std::string Team1, Team2;  // entrant names
  int32_t Seed = 0;
  bool Failed = false;       // the match process died or said nothing usable
  // 1 or 2: that team lost the match without it being finished, because its
  // agent ran past the match's bound or ended the runner; 0 otherwise.
  int32_t Forfeit = 0;
  std::string Reason;        // why it failed, or was forfeited
  int64_t Ticks = 0;
  std::array<SideResult, 2> Sides;
  nlohmann::ordered_json Goals = nlohmann::ordered_json::array();  // as the runner reports them
  std::string Recording;     // relative to OUTDIR, when one was written
  // The SHA-256 of each team's library bytes as the runner played them
  // (from its output; "" where it names none); not kept in the result.
  std::array<std::string, 2> Sha256;
};

// Reads the runner's --json output into a result for `job`; nullopt with
// `why` set when the output is not a runner result.
std::optional<MatchResult> ResultFromRunner(const Plan& plan, const MatchJob& job, const std::string& output,
                                            std::string& why);

MatchResult FailedResult(const Plan& plan, const MatchJob& job, const std::string& reason);
// Lost by team `loser` (1 or 2) for `reason`, no goals counted.
MatchResult ForfeitedResult(const Plan& plan, const MatchJob& job, int32_t loser, const std::string& reason);

// What the match gave side `k` (0: team 1, 1: team 2): 1 a win, 0.5 a draw,
// 0 a loss; a forfeit is lost by its loser, whatever the goals.
double SideShare(const MatchResult& result, int k);

// One line of JSON, without the line end.
std::string ResultLine(const MatchResult& result);
// nullopt when the text is not a result line.
std::optional<MatchResult> ParseResultLine(const std::string& line);

}  // namespace vfoot::tournament
