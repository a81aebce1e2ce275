/*
 * Copies the plan's settings and the computed standings into one model that pages can be drawn
 * from, and derives the fault kinds, the head-to-head grid and the index of results by entrant.
 * Pages is left empty, so every recorded match counts as missing until the caller fills it.
 */
#include "tournament/report_model.h"

#include <set>

#include "tournament/rounds.h"

namespace vfoot::tournament {

int32_t ReportModel::MissingPages() const {
  int32_t missing = 0;
  // The bool adds 1 or 0.
  for (const MatchResult& r : Results) missing += PageMissing(r);
  return missing;
}

ReportModel MakeReportModel(const Plan& plan, const Standings& s) {
  ReportModel m;
  m.Entrants = static_cast<int32_t>(plan.Entrants.size());
  m.SeedsPerPair = plan.Settings.SeedsPerPair;
  m.MasterSeed = plan.Settings.MasterSeed;
  m.Seeds = plan.Seeds;
  m.Ticks = plan.Settings.Ticks;
  m.Lang = plan.Settings.Lang;
  m.Format = plan.Settings.Format;
  m.Rounds = RoundsInAll(plan.Settings);
  m.RoundsPaired = RoundsPaired(plan);
  m.Scheduled = s.Scheduled;
  m.Played = s.Played;
  m.Failed = s.Failed;
  m.Standings = s.Rows;
  // The set drops repeated kinds and sorts them, which fixes the column order.
  std::set<std::string> kinds;
  for (const StandingRow& row : s.Rows) {
    for (const auto& [kind, count] : row.Faults) kinds.insert(kind);
  }
  m.FaultKinds.assign(kinds.begin(), kinds.end());
  if (s.Rows.size() <= HeadToHeadTableMost) {
    for (const StandingRow& a : s.Rows) {
      m.Cells.emplace_back();
      for (const StandingRow& b : s.Rows) m.Cells.back().push_back(s.Pair(a.Entrant, b.Entrant));
    }
  }
  m.Results = s.Results;
  for (std::size_t k = 0; k < m.Results.size(); ++k) {
    m.ResultsOf[m.Results[k].Team1].push_back(k);
    // A match with the same name on both sides is listed once.
    if (m.Results[k].Team2 != m.Results[k].Team1) m.ResultsOf[m.Results[k].Team2].push_back(k);
  }
  return m;
}

}  // namespace vfoot::tournament
