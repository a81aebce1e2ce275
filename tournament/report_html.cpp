#include "tournament/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "html/html_escape.h"
#include "tournament/entrant_pages.h"
#include "tournament/out_dir.h"

namespace vfoot::tournament {
namespace {

std::string Number(double value, const char* format = "%.1f") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }
std::string Head(const std::string& text) { return "<th>" + text + "</th>"; }

std::string StandingsTable(const ReportModel& m) {
  std::string html = "<table>\n<tr>";
  for (const char* h : {"#", "entrant", "sides", "played", "won", "drawn", "lost", "goals", "points", "rating",
                        "95 % interval", "agent faults"}) {
    html += Head(h);
  }
  html += "</tr>\n";
  int place = 0;
  for (const StandingRow& row : m.Standings) {
    const Record& g = row.Games;
    const std::string page = "<a href=\"" + EntrantPageName(row.Name) + "\">" + EscapeHtml(row.Name) + "</a>";
    html += "<tr>" + Cell(std::to_string(++place)) + Cell(page) + Cell(row.Sides) +
            Cell(std::to_string(g.Played)) + Cell(std::to_string(g.Won)) + Cell(std::to_string(g.Drawn)) +
            Cell(std::to_string(g.Lost)) + Cell(std::to_string(g.GoalsFor) + ":" + std::to_string(g.GoalsAgainst)) +
            Cell(std::to_string(g.Points())) + Cell(Number(row.Rating.Value)) +
            Cell(Number(row.Rating.Low) + " to " + Number(row.Rating.High)) +
            Cell(std::to_string(row.FaultCount)) + "</tr>\n";
  }
  return html + "</table>\n";
}

// One row per entrant: its interval as a line, its rating as a dot.
std::string RatingChart(const ReportModel& m) {
  if (m.Standings.empty()) return "";
  double low = m.Standings[0].Rating.Low, high = m.Standings[0].Rating.High;
  for (const StandingRow& row : m.Standings) {
    low = std::min(low, row.Rating.Low);
    high = std::max(high, row.Rating.High);
  }
  low = std::floor(low / 50) * 50 - 50;
  high = std::ceil(high / 50) * 50 + 50;
  const double left = 160, width = 440, rowHeight = 26, top = 10;
  const double height = top + rowHeight * static_cast<double>(m.Standings.size()) + 30;
  auto x = [&](double rating) { return Number(left + (rating - low) / (high - low) * width); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"" + Number(height, "%.0f") +
                    "\" role=\"img\" aria-label=\"ratings with 95 % intervals\">\n";
  const double axis = height - 24;
  for (double tick = low; tick <= high + 1e-9; tick += 50) {
    svg += "<line x1=\"" + x(tick) + "\" y1=\"" + Number(top) + "\" x2=\"" + x(tick) + "\" y2=\"" + Number(axis) +
           "\" stroke=\"#ddd\"/>\n";
    if (static_cast<long long>(tick) % 100 == 0) {
      svg += "<text x=\"" + x(tick) + "\" y=\"" + Number(axis + 16) + "\" text-anchor=\"middle\" font-size=\"11\">" +
             Number(tick, "%.0f") + "</text>\n";
    }
  }
  double y = top + rowHeight / 2;
  for (const StandingRow& row : m.Standings) {
    const std::string cy = Number(y);
    svg += "<text x=\"" + Number(left - 8) + "\" y=\"" + Number(y + 4) +
           "\" text-anchor=\"end\" font-size=\"12\">" + EscapeHtml(row.Name) + "</text>\n";
    svg += "<line x1=\"" + x(row.Rating.Low) + "\" y1=\"" + cy + "\" x2=\"" + x(row.Rating.High) + "\" y2=\"" + cy +
           "\" stroke=\"#246\" stroke-width=\"2\"/>\n";
    svg += "<circle cx=\"" + x(row.Rating.Value) + "\" cy=\"" + cy + "\" r=\"4\" fill=\"#c33\"/>\n";
    y += rowHeight;
  }
  return svg + "</svg>\n";
}

std::string HeadToHead(const ReportModel& m) {
  std::string html = "<table>\n<tr>" + Head("won-drawn-lost, goals");
  for (const StandingRow& row : m.Standings) html += Head(EscapeHtml(row.Name));
  html += "</tr>\n";
  for (size_t a = 0; a < m.Standings.size(); ++a) {
    html += "<tr>" + Head(EscapeHtml(m.Standings[a].Name));
    for (size_t b = 0; b < m.Standings.size(); ++b) {
      const Record& r = m.Cells[a][b];
      if (a == b || r.Played == 0) {
        html += Cell("");
        continue;
      }
      html += Cell(std::to_string(r.Won) + "-" + std::to_string(r.Drawn) + "-" + std::to_string(r.Lost) + ", " +
                   std::to_string(r.GoalsFor) + ":" + std::to_string(r.GoalsAgainst));
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string Faults(const ReportModel& m) {
  if (m.FaultKinds.empty()) return "<p>No agent faulted.</p>\n";
  std::string html = "<table>\n<tr>" + Head("entrant") + Head("matches not clean");
  for (const std::string& kind : m.FaultKinds) html += Head(EscapeHtml(kind));
  html += "</tr>\n";
  for (const StandingRow& row : m.Standings) {
    html += "<tr>" + Cell(EscapeHtml(row.Name)) + Cell(std::to_string(row.FaultedMatches));
    for (const std::string& kind : m.FaultKinds) {
      const auto found = row.Faults.find(kind);
      html += Cell(found == row.Faults.end() ? "0" : std::to_string(found->second));
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string Results(const ReportModel& m) {
  std::string html = "<table>\n<tr>";
  for (const char* h : {"match", "team 1", "team 2", "seed", "score", "recording", "watch"}) html += Head(h);
  html += "</tr>\n";
  for (const MatchResult& r : m.Results) {
    html += "<tr>" + Cell(r.Id) + Cell(EscapeHtml(r.Team1)) + Cell(EscapeHtml(r.Team2)) + Cell(std::to_string(r.Seed));
    if (r.Failed) {
      html += Cell("failed: " + EscapeHtml(r.Reason)) + Cell("") + Cell("");
    } else {
      html += Cell(std::to_string(r.Sides[0].Goals) + ":" + std::to_string(r.Sides[1].Goals));
      html += Cell(r.Recording.empty() ? "" : "<a href=\"" + EscapeHtml(r.Recording) + "\">" + EscapeHtml(r.Recording) + "</a>");
      html += Cell(MatchPageLink(m, r, ""));
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

std::string MatchPageLink(const ReportModel& m, const MatchResult& r, const std::string& up) {
  if (m.PageMissing(r)) return "page missing";
  if (r.Failed || r.Recording.empty()) return "";
  return "<a href=\"" + up + EscapeHtml(OutDir::ViewerName(r.Id)) + "\">match page</a>";
}

std::string ReportHtml(const ReportModel& m) {
  std::string seeds;
  for (const int32_t s : m.Seeds) seeds += (seeds.empty() ? "" : ", ") + std::to_string(s);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Tournament standings</title>\n"
      "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1.5em}"
      "td,th{border:1px solid #bbb;padding:2px 8px;text-align:right;white-space:nowrap}th{background:#eee}</style>\n"
      "</head>\n<body>\n<h1>Tournament standings</h1>\n";
  std::string format;
  if (m.Format == Format::RoundRobin) {
    format = std::to_string(m.SeedsPerPair) + " seeds per pairing and side";
  } else if (m.Format == Format::Swiss) {
    format = "Swiss system, " + std::to_string(m.RoundsPaired) + " of " + std::to_string(m.Rounds) +
             " rounds paired, " + std::to_string(m.SeedsPerPair) + " seeds per pairing and side";
  } else {
    format = "ladder, " + std::to_string(m.RoundsPaired) + " of " + std::to_string(m.Rounds) +
             " rounds paired (a match each), a seed per round";
  }
  html += "<p>" + std::to_string(m.Entrants) + " entrants, " + format + " (" + seeds + ", from master seed " +
          std::to_string(m.MasterSeed) + "), " + m.Length + ". " + std::to_string(m.Played) + " of " +
          std::to_string(m.Scheduled) + " matches played";
  if (m.Failed > 0) html += ", " + std::to_string(m.Failed) + " failed (run the tournament again to replay them)";
  html += ".";
  if (const int32_t missing = m.MissingPages(); missing > 0) {
    html += " " + std::to_string(missing) +
            " match pages are missing (run the tournament again, or collect, to make them).";
  }
  html += "</p>\n<h2>Standings</h2>\n" + StandingsTable(m) + "<h2>Ratings with 95 % intervals</h2>\n" +
          "<p>A Bradley-Terry fit of all results (a draw counts half a win), on the Elo scale averaging "
          "1500, each entrant credited one virtual draw against an average opponent so that a perfect record "
          "keeps a finite rating; each interval spans the middle 95 % of the fits to " +
          std::to_string(BootstrapResamples) +
          " replays of the matches with the outcomes the fit expects, drawn from the master seed.</p>\n" +
          RatingChart(m) + "<h2>Head to head</h2>\n" + HeadToHead(m) + "<h2>Agent faults</h2>\n" + Faults(m) +
          "<h2>Matches</h2>\n" + Results(m) + "</body>\n</html>\n";
  return html;
}

}  // namespace vfoot::tournament
