/*
 * Builds one HTML page per entrant from a finished report model and stores the pages in the
 * entrants folder. WriteEntrantPages walks the standings by position and hands each position to
 * EntrantPageHtml, which writes a summary from that standing, a table of agent faults and then the
 * entrant's matches, picked by name out of the model's common result list. The model is only read,
 * so one page does not depend on another.
 */
#include "tournament/entrant_pages.h"

#include <filesystem>

#include "html/html_escape.h"
#include "tournament/report_html.h"

namespace vfoot::tournament {

namespace {

// Cells go in exactly as given, so text that may hold markup has to pass through EscapeHtml before
// it gets here.
std::string Row(std::initializer_list<std::string> cells, const char* tag = "td") {
  std::string html = "<tr>";
  for (const std::string& c : cells) html += std::string("<") + tag + ">" + c + "</" + tag + ">";
  return html + "</tr>\n";
}

}  // namespace

// `index` is not checked and must be below m.Standings.size().
std::string EntrantPageHtml(const ReportModel& m, std::size_t index) {
  const StandingRow& row = m.Standings[index];
  const Record& g = row.Games;
  const std::string name = EscapeHtml(row.Name);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + name +
      "</title>\n<link rel=\"icon\" href=\"data:,\">\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1.5em}"
      "td,th{border:1px solid #bbb;padding:2px 8px;text-align:right}th{background:#eee}</style>\n</head>\n<body>\n"
      "<nav><a href=\"../report.html\">Tournament standings</a></nav>\n<h1>" + name + "</h1>\n";
  // The place is simply the position in Standings plus one, so index 0 reads "Place 1" and two
  // entrants level on points still get different places.
  html += "<p>Place " + std::to_string(index + 1) + " of " + std::to_string(m.Standings.size()) + ", plays " +
          (row.Sides == "both" ? std::string("both sides") : "only as team " + row.Sides) + ". Played " +
          std::to_string(g.Played) + ": won " + std::to_string(g.Won) + ", drawn " + std::to_string(g.Drawn) +
          ", lost " + std::to_string(g.Lost) + "; goals " + std::to_string(g.GoalsFor) + ":" +
          std::to_string(g.GoalsAgainst) + "; " + std::to_string(g.Points()) + " points.</p>\n";

  html += "<h2>Agent faults</h2>\n";
  if (row.Faults.empty()) {
    html += "<p>None.</p>\n";
  } else {
    html += "<table>\n" + Row({"kind", "count"}, "th");
    for (const auto& [kind, count] : row.Faults) html += Row({EscapeHtml(kind), std::to_string(count)});
    html += "</table>\n<p>" + std::to_string(row.FaultedMatches) + " matches not finished cleanly.</p>\n";
  }

  html += "<h2>Matches</h2>\n<table>\n" + Row({"match", "side", "opponent", "seed", "score", "result", "watch"}, "th");
  for (const MatchResult& r : m.Results) {
    // Matches are tied to the entrant by name alone, which works only while names are unique
    // within a tournament.
    const bool first = r.Team1 == row.Name, second = r.Team2 == row.Name;
    if (!first && !second) continue;
    const std::string side = first ? "team 1" : "team 2";
    const std::string opponent = EscapeHtml(first ? r.Team2 : r.Team1);
    // A failed match has no score. Without this early exit its default goals would show as a 0:0
    // draw.
    if (r.Failed) {
      html += Row({r.Id, side, opponent, std::to_string(r.Seed), "", "failed: " + EscapeHtml(r.Reason), ""});
      continue;
    }
    // Scores are turned round to the entrant's view: a 1:3 match seen by team 2 gives own 3 and
    // other 1, shown as "3:1" and "won".
    const int32_t own = r.Sides[first ? 0 : 1].Goals, other = r.Sides[first ? 1 : 0].Goals;
    const char* result = own > other ? "won" : own < other ? "lost" : "drawn";
    // The page lies one folder below the root, hence the "../" prefix.
    const std::string watch = MatchPageLink(m, r, "../");
    html += Row({r.Id, side, opponent, std::to_string(r.Seed), std::to_string(own) + ":" + std::to_string(other),
                 result, watch});
  }
  return html + "</table>\n</body>\n</html>\n";
}

void WriteEntrantPages(const OutDir& out, const ReportModel& model) {
  // The error is dropped because a folder that could not be made shows up as a WriteError from the
  // first page written into it.
  std::error_code ignored;
  std::filesystem::create_directories(out.Root() / "entrants", ignored);
  for (std::size_t i = 0; i < model.Standings.size(); ++i) {
    WriteFileAtomically(out.Root() / EntrantPageName(model.Standings[i].Name), EntrantPageHtml(model, i));
  }
}

}  // namespace vfoot::tournament
