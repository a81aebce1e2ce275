/*
 * Turns a plan and its match results into a ranked table and renders that as CSV, one line per
 * result, or padded text. ComputeStandings adds every match that did not fail to both seats'
 * totals and to the pair records, has the entrants rated, and sorts last. Until that sort a row's
 * position is its plan index; afterwards only its Entrant field leads back to the plan. The
 * renderers read the finished Standings and keep its order.
 */
#include "tournament/standings.h"

#include <algorithm>
#include <cstdio>

namespace vfoot::tournament {

void Record::Add(int32_t scored, int32_t conceded, double share) {
  ++Played;
  GoalsFor += scored;
  GoalsAgainst += conceded;
  // Exact comparison works because a double holds 1.0 and 0.5 exactly; any other share counts as a
  // loss.
  if (share == 1.0) {
    ++Won;
  } else if (share == 0.5) {
    ++Drawn;
  } else {
    ++Lost;
  }
}

namespace {

std::string Sides(const Entrant& e) { return e.Team1 && e.Team2 ? "both" : e.Team1 ? "1" : "2"; }

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

Standings ComputeStandings(const Plan& plan, const std::map<std::string, MatchResult>& results) {
  Standings s;
  const auto n = plan.Entrants.size();
  std::vector<StandingRow> rows(n);
  for (size_t i = 0; i < n; ++i) {
    rows[i].Entrant = static_cast<int32_t>(i);
    rows[i].Name = plan.Entrants[i].Name;
    rows[i].Sides = Sides(plan.Entrants[i]);
  }
  std::vector<Game> games;
  s.Scheduled = static_cast<int32_t>(plan.Matches.size());
  // The map is ordered by match id, so walking the plan is what puts Results in plan order. A
  // result whose id is not in the plan is ignored.
  for (const MatchJob& job : plan.Matches) {
    const auto found = results.find(job.Id);
    if (found == results.end()) continue;
    const MatchResult& r = found->second;
    s.Results.push_back(r);
    // A failed match stays in Results but adds nothing to records, faults or ratings.
    if (r.Failed) {
      ++s.Failed;
      continue;
    }
    ++s.Played;
    const int32_t seat[2] = {job.Team1, job.Team2};
    // The match is entered once from each seat: a 2:1 gives Team1 a win with 2:1 and Team2 a loss
    // with 1:2, under (a, b) and (b, a) in Pairs.
    for (int k = 0; k < 2; ++k) {
      StandingRow& row = rows[seat[k]];
      const int32_t scored = r.Sides[k].Goals, conceded = r.Sides[1 - k].Goals;
      row.Games.Add(scored, conceded, SideShare(r, k));
      s.Pairs[{seat[k], seat[1 - k]}].Add(scored, conceded, SideShare(r, k));
      for (const auto& [kind, count] : r.Sides[k].Faults) {
        row.Faults[kind] += count;
        row.FaultCount += count;
      }
      if (r.Sides[k].Status != "ok") ++row.FaultedMatches;
    }
    // Rated once per match, unlike the records, with the share of the first seat.
    games.push_back({job.Team1, job.Team2, SideShare(r, 0)});
  }
  const auto ratings = RateWithIntervals(static_cast<int32_t>(n), games, plan.Settings.MasterSeed);
  // Ratings come back by plan index, so they must be assigned before the rows are sorted.
  for (size_t i = 0; i < n; ++i) rows[i].Rating = ratings[i];
  // With equal points, 9:4 and 6:1 both have a difference of +5, so the 9 goals scored decide.
  // Name comes last so that full ties do not fall in an arbitrary order, as std::sort is not
  // stable.
  std::sort(rows.begin(), rows.end(), [](const StandingRow& a, const StandingRow& b) {
    const Record &x = a.Games, &y = b.Games;
    if (x.Points() != y.Points()) return x.Points() > y.Points();
    if (x.GoalsFor - x.GoalsAgainst != y.GoalsFor - y.GoalsAgainst) {
      return x.GoalsFor - x.GoalsAgainst > y.GoalsFor - y.GoalsAgainst;
    }
    if (x.GoalsFor != y.GoalsFor) return x.GoalsFor > y.GoalsFor;
    if (a.Rating.Value != b.Rating.Value) return a.Rating.Value > b.Rating.Value;
    return a.Name < b.Name;
  });
  s.Rows = std::move(rows);
  return s;
}

std::string StandingsCsv(const Standings& s) {
  std::string csv =
      "name,sides,played,won,drawn,lost,goals_for,goals_against,goal_difference,points,rating,rating_low,"
      "rating_high,agent_faults,faulted_matches\n";
  for (const StandingRow& row : s.Rows) {
    const Record& g = row.Games;
    // These fields must match the header's columns in number and order. Each is followed by a
    // comma; the last column, FaultedMatches, is added after the loop to end the line without one.
    for (const auto& field :
         {row.Name, row.Sides, std::to_string(g.Played), std::to_string(g.Won), std::to_string(g.Drawn),
          std::to_string(g.Lost), std::to_string(g.GoalsFor), std::to_string(g.GoalsAgainst),
          std::to_string(g.GoalsFor - g.GoalsAgainst), std::to_string(g.Points()), Fixed(row.Rating.Value),
          Fixed(row.Rating.Low), Fixed(row.Rating.High), std::to_string(row.FaultCount)}) {
      csv += field + ",";
    }
    csv += std::to_string(row.FaultedMatches) + "\n";
  }
  return csv;
}

std::string HeadToHeadCsv(const Plan& plan, const Standings& s) {
  std::string csv = "name,opponent,played,won,drawn,lost,goals_for,goals_against\n";
  // Each entrant's opponents in the order of the standings.
  std::vector<size_t> place(plan.Entrants.size());
  // The inverse of Rows: if the entrant with plan index 5 is ranked first, place[5] is 0.
  for (size_t k = 0; k < s.Rows.size(); ++k) place[static_cast<size_t>(s.Rows[k].Entrant)] = k;
  std::vector<std::vector<std::pair<size_t, const Record*>>> met(plan.Entrants.size());
  for (const auto& [pair, record] : s.Pairs) {
    if (pair.first != pair.second && record.Played > 0) {
      // The pointers lead into s.Pairs, which stays unchanged for the whole call. An entrant's
      // games against itself are left out.
      met[static_cast<size_t>(pair.first)].emplace_back(place[static_cast<size_t>(pair.second)], &record);
    }
  }
  for (const StandingRow& row : s.Rows) {
    auto& opponents = met[static_cast<size_t>(row.Entrant)];
    // Sorts by the opponent's place; places are distinct, so the pointers never decide.
    std::sort(opponents.begin(), opponents.end());
    for (const auto& [at, record] : opponents) {
      const Record& r = *record;
      csv += plan.Entrants[row.Entrant].Name + "," + s.Rows[at].Name + "," + std::to_string(r.Played) + "," +
             std::to_string(r.Won) + "," + std::to_string(r.Drawn) + "," + std::to_string(r.Lost) + "," +
             std::to_string(r.GoalsFor) + "," + std::to_string(r.GoalsAgainst) + "\n";
    }
  }
  return csv;
}

std::string ResultsJsonl(const Standings& s) {
  std::string lines;
  for (const MatchResult& r : s.Results) lines += ResultLine(r) + "\n";
  return lines;
}

std::string StandingsTable(const Standings& s) {
  // Starts at the length of the heading "name", so the column is never narrower than it.
  size_t width = 4;
  for (const StandingRow& row : s.Rows) width = std::max(width, row.Name.size());
  std::string table;
  char line[512];
  std::snprintf(line, sizeof line, "%3s  %-*s %5s %4s %4s %4s %9s %6s  %-22s %6s\n", "#", static_cast<int>(width),
                "name", "P", "W", "D", "L", "goals", "points", "rating (95 %)", "faults");
  table += line;
  int place = 0;
  for (const StandingRow& row : s.Rows) {
    const Record& g = row.Games;
    const std::string goals = std::to_string(g.GoalsFor) + ":" + std::to_string(g.GoalsAgainst);
    const std::string rating =
        Fixed(row.Rating.Value) + " [" + Fixed(row.Rating.Low) + ", " + Fixed(row.Rating.High) + "]";
    // The widths repeat those of the heading line; change both together or the columns drift
    // apart.
    std::snprintf(line, sizeof line, "%3d  %-*s %5d %4d %4d %4d %9s %6d  %-22s %6lld\n", ++place,
                  static_cast<int>(width), row.Name.c_str(), g.Played, g.Won, g.Drawn, g.Lost, goals.c_str(),
                  g.Points(), rating.c_str(), static_cast<long long>(row.FaultCount));
    table += line;
  }
  return table;
}

}  // namespace vfoot::tournament
