// What the tournament report shows, apart from how it is drawn: the page
// (report_html) renders this model and nothing else.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tournament/plan.h"
#include "tournament/standings.h"

namespace vfoot::tournament {

struct ReportModel {
  int32_t Entrants = 0, SeedsPerPair = 0, Scheduled = 0, Played = 0, Failed = 0;
  uint64_t MasterSeed = 0;
  std::vector<int32_t> Seeds;
  std::optional<int64_t> Ticks;        // short matches of this many ticks; unset: whole matches
  std::string Lang = "ru";             // the language of the pages
  tournament::Format Format = Format::RoundRobin;
  int32_t Rounds = 0;                  // Swiss rounds or ladder matches, and how many are paired
  int32_t RoundsPaired = 0;
  std::vector<StandingRow> Standings;  // first to last
  std::vector<std::string> FaultKinds; // every kind some entrant had, sorted
  // Head to head in standings order: Cells[a][b] is a's record against b;
  // empty for a field too large for a table (head_to_head.csv has it all).
  std::vector<std::vector<Record>> Cells;
  std::vector<MatchResult> Results;    // in plan order; Recording is the link
  std::map<std::string, std::vector<std::size_t>> ResultsOf;  // by entrant name: indices into Results
  // Ids of the recorded matches whose page (OutDir::ViewerName) is there:
  // the others are said to be missing instead of linked.
  std::set<std::string> Pages;
  // A played, recorded match whose page is not there.
  bool PageMissing(const MatchResult& result) const {
    return !result.Failed && !result.Recording.empty() && !Pages.contains(result.Id);
  }
  int32_t MissingPages() const;
};

// The most entrants the report shows a head-to-head table for.
inline constexpr std::size_t HeadToHeadTableMost = 40;

ReportModel MakeReportModel(const Plan& plan, const Standings& standings);

}  // namespace vfoot::tournament
