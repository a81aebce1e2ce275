// The tournament report's match pages: one self-contained page per recorded
// match (OutDir::ViewerName), made from its recording with the entrants'
// names, so that the report links every result to a page that plays it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tournament/match_result.h"
#include "tournament/out_dir.h"
#include "tournament/plan.h"

namespace vfoot::cli {

struct PagesWritten {
  int32_t Written = 0;
  std::vector<std::string> Problems;  // one line per page that could not be made
  bool Interrupted = false;           // tournament::RequestStop() came first
  double Seconds = 0;
};

// Makes the page of one played, recorded result, unless it is there and
// newer than its recording: from any thread, written whole
// (WriteFileAtomically). Returns whether it wrote one; a page that cannot be
// made is left for WriteTournamentPages, which names the problem.
bool WriteTournamentPage(const tournament::Plan& plan, const tournament::OutDir& out,
                         const tournament::MatchResult& result);

// Makes the page of every recorded result that has none yet or whose
// recording is newer, `jobs` at a time, showing "writing pages N/M" on
// standard error when `progress`. Each page is built in memory and written
// whole (WriteFileAtomically), so a stop or a kill leaves no part of one.
// After a stop no page is begun and those being built are dropped.
PagesWritten WriteTournamentPages(const tournament::Plan& plan, const tournament::OutDir& out,
                                  const std::map<std::string, tournament::MatchResult>& results, int32_t jobs,
                                  bool progress);

}  // namespace vfoot::cli
