/*
 * Builds the report page as one string from a ReportModel. ReportHtml makes a single Texts from
 * the model's language, writes the head and a summary paragraph, then appends the blocks returned
 * by the section builders: standings, rating chart, head to head, faults and match results. Each
 * builder only reads the model and returns a closed block, so a section can be moved without
 * touching the others. Standings, chart, head to head and faults all follow the order of
 * m.Standings. MatchPageLink decides what stands in the last column of the results, and callers
 * outside can use it for pages in other folders through its path prefix.
 */
#include "tournament/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "html/html_escape.h"
#include "lang/texts.h"
#include "tournament/entrant_pages.h"
#include "tournament/out_dir.h"

namespace vfoot::tournament {
namespace {

std::string Number(double value, const char* format = "%.1f") {
  // snprintf never writes past the buffer, so a longer number would be cut to 31 characters. The
  // format must take a double: with the default, 1500 gives "1500.0"; with "%.0f" it gives "1500".
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Cell and Head wrap the text as it is, because callers also pass ready markup such as links.
// Plain text with special characters has to go through EscapeHtml before it gets here.
std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }
std::string Head(const std::string& text) { return "<th>" + text + "</th>"; }

using lang::Arg;

std::string StandingsTable(const ReportModel& m, const lang::Texts& t) {
  std::string html = "<table>\n<tr>";
  // The twelve headings must keep the order and number of the cells in the row loop below. Each is
  // marked under the context "Report", the same one the loop looks it up with.
  for (const char* h : {VFOOT_TEXT("Report", "#"), VFOOT_TEXT("Report", "участник"), VFOOT_TEXT("Report", "стороны"),
                        VFOOT_TEXT("Report", "сыграно"), VFOOT_TEXT("Report", "победы"), VFOOT_TEXT("Report", "ничьи"),
                        VFOOT_TEXT("Report", "поражения"), VFOOT_TEXT("Report", "голы"), VFOOT_TEXT("Report", "очки"),
                        VFOOT_TEXT("Report", "рейтинг"), VFOOT_TEXT("Report", "интервал 95 %"),
                        VFOOT_TEXT("Report", "сбои агентов")}) {
    html += Head(EscapeHtml(t.Tr("Report", h)));
  }
  html += "</tr>\n";
  int place = 0;
  for (const StandingRow& row : m.Standings) {
    const Record& g = row.Games;
    const std::string page = "<a href=\"" + EntrantPageName(row.Name) + "\">" + EscapeHtml(row.Name) + "</a>";
    // Only "both" is a word to translate; other values of Sides are shown as they stand.
    const std::string sides = row.Sides == "both" ? EscapeHtml(t.Tr("Report", "обе")) : row.Sides;
    // The place is simply the row's position, counted from 1, so rows level on points still get
    // different numbers. The order itself was settled when m.Standings was made.
    html += "<tr>" + Cell(std::to_string(++place)) + Cell(page) + Cell(sides) +
            Cell(std::to_string(g.Played)) + Cell(std::to_string(g.Won)) + Cell(std::to_string(g.Drawn)) +
            Cell(std::to_string(g.Lost)) + Cell(std::to_string(g.GoalsFor) + ":" + std::to_string(g.GoalsAgainst)) +
            Cell(std::to_string(g.Points())) + Cell(Number(row.Rating.Value)) +
            Cell(Arg(EscapeHtml(t.Tr("Report", "от %1 до %2")), {Number(row.Rating.Low), Number(row.Rating.High)})) +
            Cell(std::to_string(row.FaultCount)) + "</tr>\n";
  }
  return html + "</table>\n";
}

// One row per entrant: its interval as a line, its rating as a dot.
std::string RatingChart(const ReportModel& m, const lang::Texts& t) {
  // Without this return the next line would read the first row of an empty vector.
  if (m.Standings.empty()) return "";
  double low = m.Standings[0].Rating.Low, high = m.Standings[0].Rating.High;
  for (const StandingRow& row : m.Standings) {
    low = std::min(low, row.Rating.Low);
    high = std::max(high, row.Rating.High);
  }
  // The scale is widened to a multiple of 50 and then by another 50 on both ends: intervals
  // reaching from 1432 to 1571 give an axis from 1350 to 1650. The extra step keeps interval ends
  // off the border, and makes the span at least 100, so the division in x() can't be by zero even
  // when all the ratings are equal.
  low = std::floor(low / 50) * 50 - 50;
  high = std::ceil(high / 50) * 50 + 50;
  const double left = 160, width = 440, rowHeight = 26, top = 10;
  // Names go left of x = 160 and the plot spans 160 to 600 of the 640 wide image. The last 30
  // units of height hold the axis labels: four entrants give 10 + 4 * 26 + 30 = 144.
  const double height = top + rowHeight * static_cast<double>(m.Standings.size()) + 30;
  // Maps a rating to a horizontal position as text: on an axis from 1350 to 1650, 1500 lands at
  // 160 + 150 / 300 * 440 = 380.
  auto x = [&](double rating) { return Number(left + (rating - low) / (high - low) * width); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"" + Number(height, "%.0f") +
                    "\" role=\"img\" aria-label=\"" + EscapeHtml(t.Tr("Report", "рейтинги с интервалами 95 %")) +
                    "\">\n";
  const double axis = height - 24;
  // Both ends are multiples of 50 and both get a grid line; the small allowance keeps rounding
  // from dropping the last one.
  for (double tick = low; tick <= high + 1e-9; tick += 50) {
    svg += "<line x1=\"" + x(tick) + "\" y1=\"" + Number(top) + "\" x2=\"" + x(tick) + "\" y2=\"" + Number(axis) +
           "\" stroke=\"#ddd\"/>\n";
    // Every second grid line gets a label, which leaves room between the numbers: from 1350 to
    // 1650 these are 1400, 1500 and 1600. The cast is there because % needs integers.
    if (static_cast<long long>(tick) % 100 == 0) {
      svg += "<text x=\"" + x(tick) + "\" y=\"" + Number(axis + 16) + "\" text-anchor=\"middle\" font-size=\"11\">" +
             Number(tick, "%.0f") + "</text>\n";
    }
  }
  // The first row's centre is 10 + 13 = 23, and each further row lies 26 lower. The grid is drawn
  // before the rows so that lines and dots lie on top of it.
  double y = top + rowHeight / 2;
  for (const StandingRow& row : m.Standings) {
    const std::string cy = Number(y);
    svg += "<text x=\"" + Number(left - 8) + "\" y=\"" + Number(y + 4) +
           "\" text-anchor=\"end\" font-size=\"12\">" + EscapeHtml(row.Name) + "</text>\n";
    svg += "<line x1=\"" + x(row.Rating.Low) + "\" y1=\"" + cy + "\" x2=\"" + x(row.Rating.High) + "\" y2=\"" + cy +
           "\" stroke=\"#246\" stroke-width=\"2\"/>\n";
    // The dot comes after its interval line, since SVG paints later elements over earlier ones.
    svg += "<circle cx=\"" + x(row.Rating.Value) + "\" cy=\"" + cy + "\" r=\"4\" fill=\"#c33\"/>\n";
    y += rowHeight;
  }
  return svg + "</svg>\n";
}

std::string HeadToHead(const ReportModel& m, const lang::Texts& t) {
  // MakeReportModel leaves Cells empty when the field is too large, so this must return before the
  // loops index it. With no entrants at all Cells is empty too, but then the table below is just
  // its heading row.
  if (m.Cells.empty() && !m.Standings.empty()) {
    return "<p>" +
           Arg(EscapeHtml(t.Tr("Report", "Участников %1 — слишком много для таблицы: счёт каждой пары в %2.")),
               {std::to_string(m.Standings.size()), "<a href=\"head_to_head.csv\">head_to_head.csv</a>"}) +
           "</p>\n";
  }
  std::string html = "<table>\n<tr>" + Head(EscapeHtml(t.Tr("Report", "победы-ничьи-поражения, голы")));
  for (const StandingRow& row : m.Standings) html += Head(EscapeHtml(row.Name));
  html += "</tr>\n";
  for (size_t a = 0; a < m.Standings.size(); ++a) {
    html += "<tr>" + Head(EscapeHtml(m.Standings[a].Name));
    for (size_t b = 0; b < m.Standings.size(); ++b) {
      const Record& r = m.Cells[a][b];
      // An entrant against itself and a pair without a counted match both get a blank cell, which
      // keeps the columns in line and is not mistaken for a 0-0-0 record.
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

std::string Faults(const ReportModel& m, const lang::Texts& t) {
  if (m.FaultKinds.empty()) return "<p>" + EscapeHtml(t.Tr("Report", "Сбоев агентов не было.")) + "</p>\n";
  std::string html = "<table>\n<tr>" + Head(EscapeHtml(t.Tr("Report", "участник"))) + Head(EscapeHtml(t.Tr("Report", "матчи со сбоями")));
  for (const std::string& kind : m.FaultKinds) html += Head(EscapeHtml(kind));
  html += "</tr>\n";
  for (const StandingRow& row : m.Standings) {
    html += "<tr>" + Cell(EscapeHtml(row.Name)) + Cell(std::to_string(row.FaultedMatches));
    for (const std::string& kind : m.FaultKinds) {
      // A row's Faults holds only the kinds that entrant had, while the columns cover the kinds of
      // the whole field, so a kind it lacks is written as 0.
      const auto found = row.Faults.find(kind);
      html += Cell(found == row.Faults.end() ? "0" : std::to_string(found->second));
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string Results(const ReportModel& m, const lang::Texts& t) {
  std::string html = "<table>\n<tr>";
  for (const char* h : {VFOOT_TEXT("Report", "матч"), VFOOT_TEXT("Report", "команда 1"), VFOOT_TEXT("Report", "команда 2"),
                        VFOOT_TEXT("Report", "зерно"), VFOOT_TEXT("Report", "счёт"), VFOOT_TEXT("Report", "запись"),
                        VFOOT_TEXT("Report", "просмотр")}) {
    html += Head(EscapeHtml(t.Tr("Report", h)));
  }
  html += "</tr>\n";
  for (const MatchResult& r : m.Results) {
    html += "<tr>" + Cell(r.Id) + Cell(EscapeHtml(r.Team1)) + Cell(EscapeHtml(r.Team2)) + Cell(std::to_string(r.Seed));
    // Failed is looked at first, then a forfeit, and only then are goals read as a score. The
    // first two put their reason in the score column and add two blank cells, so that every row
    // has seven.
    if (r.Failed) {
      html += Cell(Arg(EscapeHtml(t.Tr("Report", "не сыгран: %1")), {EscapeHtml(r.Reason)})) + Cell("") + Cell("");
    } else if (r.Forfeit != 0) {
      html += Cell(Arg(EscapeHtml(t.Tr("Report", "техническое поражение команды %1: %2")),
                       {std::to_string(r.Forfeit), EscapeHtml(r.Reason)})) +
              Cell("") + Cell("");
    } else {
      html += Cell(std::to_string(r.Sides[0].Goals) + ":" + std::to_string(r.Sides[1].Goals));
      html += Cell(r.Recording.empty() ? "" : "<a href=\"" + EscapeHtml(r.Recording) + "\">" + EscapeHtml(r.Recording) + "</a>");
      // The prefix is empty because the report lies in the output folder itself, next to the match
      // pages.
      html += Cell(MatchPageLink(m, r, "", t));
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

std::string MatchPageLink(const ReportModel& m, const MatchResult& r, const std::string& up, const lang::Texts& t) {
  // PageMissing is true only for a played match with a recording, so a failed or unrecorded one
  // falls through to the empty text below. What is left after both tests has its page listed in
  // m.Pages.
  if (m.PageMissing(r)) return EscapeHtml(t.Tr("Report", "страницы нет"));
  if (r.Failed || r.Recording.empty()) return "";
  return "<a href=\"" + up + EscapeHtml(OutDir::ViewerName(r.Id)) + "\">" + EscapeHtml(t.Tr("Report", "страница матча")) +
         "</a>";
}

std::string ReportHtml(const ReportModel& m) {
  const lang::Texts t(m.Lang);
  std::string seeds;
  for (const int32_t s : m.Seeds) seeds += (seeds.empty() ? "" : ", ") + std::to_string(s);
  const std::string title = EscapeHtml(t.Tr("Report", "Турнирная таблица"));
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"" + EscapeHtml(t.Language()) + "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      title +
      "</title>\n"
      "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1.5em}"
      "td,th{border:1px solid #bbb;padding:2px 8px;text-align:right;white-space:nowrap}th{background:#eee}</style>\n"
      "</head>\n<body>\n<h1>" +
      title + "</h1>\n";
  // Already escaped here, since it is put into the summary as an argument, either alone or inside
  // the Swiss text; escaping it again would show the entities to the reader.
  const std::string perPairing = Arg(EscapeHtml(t.Tr("Report", "зёрен на пару и сторону: %1")), {std::to_string(m.SeedsPerPair)});
  std::string format;
  if (m.Format == Format::RoundRobin) {
    format = perPairing;
  } else if (m.Format == Format::Swiss) {
    format = Arg(EscapeHtml(t.Tr("Report", "швейцарская система, сведено туров: %1 из %2, %3")),
                 {std::to_string(m.RoundsPaired), std::to_string(m.Rounds), perPairing});
  } else {
    format = Arg(EscapeHtml(t.Tr("Report", "лесенка, сведено туров: %1 из %2 (по матчу), по зерну на тур")),
                 {std::to_string(m.RoundsPaired), std::to_string(m.Rounds)});
  }
  const std::string length = m.Ticks ? Arg(EscapeHtml(t.Tr("Report", "тиков в матче: %1")), {std::to_string(*m.Ticks)})
                                     : EscapeHtml(t.Tr("Report", "целые матчи"));
  // The paragraph stays open until the headings begin. The note on failed matches starts with a
  // comma and continues this sentence, so the full stop can only be added after it.
  html += "<p>" + Arg(EscapeHtml(t.Tr("Report", "Участников: %1; %2 (зёрна %3 от главного зерна %4), %5. Сыграно матчей: %6 из %7")),
                      {std::to_string(m.Entrants), format, seeds, std::to_string(m.MasterSeed), length,
                       std::to_string(m.Played), std::to_string(m.Scheduled)});
  if (m.Failed > 0) {
    html += Arg(EscapeHtml(t.Tr("Report", ", не сыграно: %1 (запустите турнир снова, чтобы переиграть их)")),
                {std::to_string(m.Failed)});
  }
  html += ".";
  // This is a sentence of its own after the full stop, and its text brings its own leading space.
  if (const int32_t missing = m.MissingPages(); missing > 0) {
    html += Arg(EscapeHtml(t.Tr("Report", " Нет страниц матчей: %1 (запустите турнир снова или collect, чтобы их сделать).")),
                {std::to_string(missing)});
  }
  // The explanation takes the number of repeats from BootstrapResamples, so the text follows the
  // constant if that changes.
  html += "</p>\n<h2>" + EscapeHtml(t.Tr("Report", "Положение")) + "</h2>\n" + StandingsTable(m, t) + "<h2>" +
          EscapeHtml(t.Tr("Report", "Рейтинги с интервалами 95 %")) + "</h2>\n<p>" +
          Arg(EscapeHtml(t.Tr("Report",
                   "Модель Брэдли — Терри по всем результатам (ничья — половина победы) в шкале Эло со средним "
                   "1500; каждому участнику добавлена одна ничья со средним соперником, чтобы и у безупречного "
                   "результата рейтинг был конечным; интервал охватывает средние 95 % оценок по %1 повторам "
                   "матчей с исходами, которых ждёт модель, взятым от главного зерна.")),
              {std::to_string(BootstrapResamples)}) +
          "</p>\n" + RatingChart(m, t) + "<h2>" + EscapeHtml(t.Tr("Report", "Личные встречи")) + "</h2>\n" + HeadToHead(m, t) +
          "<h2>" + EscapeHtml(t.Tr("Report", "Сбои агентов")) + "</h2>\n" + Faults(m, t) + "<h2>" + EscapeHtml(t.Tr("Report", "Матчи")) +
          "</h2>\n" + Results(m, t) + "</body>\n</html>\n";
  return html;
}

}  // namespace vfoot::tournament
