// Playing a plan's missing matches on this host, several at a time, each
// result written the moment its match ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tournament/out_dir.h"
#include "tournament/play_match.h"
#include "tournament/plan.h"
#include "tournament/standings.h"

namespace vfoot::tournament {

struct RunSummary {
  int32_t Total = 0;        // matches in the plan
  int32_t AlreadyDone = 0;  // with a result from an earlier run
  int32_t Played = 0;       // results written in this run (failed ones included)
  int32_t Failed = 0;       // of those, failed
  double Seconds = 0;       // spent playing them
  bool Interrupted = false;
};

// Plays every match without a good result in `earlier` (the results in
// `out` when it starts: never played, or failed before) with `jobs` runner
// processes at a time. A progress line goes to standard
// error when `progress`. After RequestStop() the running matches are ended
// and not recorded. A result that cannot be written stops everything and
// throws WriteError; what was written before stays as it was. `written`,
// when given, is called with each result once it is written, on the thread
// that played it (the match page is made there, while the other matches
// play on); it must not throw.
RunSummary PlayMissing(const Plan& plan, const OutDir& out, const std::map<std::string, MatchResult>& earlier,
                       const RunnerCall& runner, int32_t jobs, bool progress,
                       const std::function<void(const MatchResult&)>& written = {});

// Safe to call from a signal handler. The matches stop as PlayMissing says,
// and whatever polls StopRequested() (the page writers) stops too.
void RequestStop();
bool StopRequested();

// Computes the standings from `results` (those in `out`) and writes
// "standings.csv", "head_to_head.csv", "results.jsonl", "report.html" and the
// entrants' pages, linking the match pages that are there.
Standings WriteStandings(const Plan& plan, const OutDir& out, const std::map<std::string, MatchResult>& results);

// "12/60 done, 4 running, 0:05 elapsed, about 0:20 left"
std::string ProgressLine(int32_t done, int32_t running, int32_t total, double elapsed, double left);

}  // namespace vfoot::tournament
