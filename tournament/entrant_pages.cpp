/*
 * Builds one HTML page per entrant out of the report model and writes it below the output folder.
 * WriteEntrantPages goes through the standings and calls EntrantPageHtml for each, which joins the
 * summary, the fault table and the match table into one string, with Row shaping the table lines.
 * The model is only read, and no state passes from one page to the next.
 */
#include "tournament/entrant_pages.h"

#include <filesystem>

#include "html/html_escape.h"
#include "lang/texts.h"
#include "tournament/report_html.h"

namespace vfoot::tournament {

namespace {

// Cells go in exactly as given, so text that may hold markup characters has to be escaped before
// it gets here.
std::string Row(std::initializer_list<std::string> cells, const char* tag = "td") {
  std::string html = "<tr>";
  for (const std::string& c : cells) html += std::string("<") + tag + ">" + c + "</" + tag + ">";
  return html + "</tr>\n";
}

}  // namespace

// `index` must be below m.Standings.size(), as it is not checked here. It also gives the place, so
// the order of Standings is the ranking: index 0 is shown as place 1.
std::string EntrantPageHtml(const ReportModel& m, std::size_t index) {
  const lang::Texts t(m.Lang);
  const auto say = [&t](const char* source) { return EscapeHtml(t.Tr("EntrantPage", source)); };
  const StandingRow& row = m.Standings[index];
  const Record& g = row.Games;
  const std::string name = EscapeHtml(row.Name);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"" + EscapeHtml(t.Language()) + "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      name +
      "</title>\n<link rel=\"icon\" href=\"data:,\">\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1.5em}"
      "td,th{border:1px solid #bbb;padding:2px 8px;text-align:right}th{background:#eee}</style>\n</head>\n<body>\n"
      "<nav><a href=\"../report.html\">" +
      EscapeHtml(t.Tr("EntrantPage", "Турнирная таблица")) + "</a></nav>\n<h1>" + name + "</h1>\n";
  const std::string sides = row.Sides == "both"
                                ? EscapeHtml(t.Tr("EntrantPage", "за обе стороны"))
                                : lang::Arg(EscapeHtml(t.Tr("EntrantPage", "только командой %1")), {row.Sides});
  // The template is escaped first and its values are put in afterwards. `sides` was built from
  // escaped text above, and escaping it again here would spoil it.
  html += "<p>" +
          lang::Arg(EscapeHtml(t.Tr("EntrantPage", "Место %1 из %2, играет %3.")),
                    {std::to_string(index + 1), std::to_string(m.Standings.size()), sides}) +
          lang::Arg(EscapeHtml(t.Tr("EntrantPage",
                                    " Сыграно матчей: %1 (побед %2, ничьих %3, поражений %4); голы %5:%6; очков: %7.")),
                    {std::to_string(g.Played), std::to_string(g.Won), std::to_string(g.Drawn), std::to_string(g.Lost),
                     std::to_string(g.GoalsFor), std::to_string(g.GoalsAgainst), std::to_string(g.Points())}) +
          "</p>\n";

  html += "<h2>" + EscapeHtml(t.Tr("EntrantPage", "Сбои агента")) + "</h2>\n";
  if (row.Faults.empty()) {
    html += "<p>" + EscapeHtml(t.Tr("EntrantPage", "Нет.")) + "</p>\n";
  } else {
    html += "<table>\n" + Row({say(VFOOT_TEXT("EntrantPage", "вид")), say(VFOOT_TEXT("EntrantPage", "сколько"))}, "th");
    for (const auto& [kind, count] : row.Faults) html += Row({EscapeHtml(kind), std::to_string(count)});
    html += "</table>\n<p>" +
            lang::Arg(EscapeHtml(t.Tr("EntrantPage", "Матчей со сбоями: %1.")), {std::to_string(row.FaultedMatches)}) +
            "</p>\n";
  }

  html += "<h2>" + EscapeHtml(t.Tr("EntrantPage", "Матчи")) + "</h2>\n<table>\n" +
          Row({say(VFOOT_TEXT("EntrantPage", "матч")), say(VFOOT_TEXT("EntrantPage", "сторона")),
               say(VFOOT_TEXT("EntrantPage", "соперник")), say(VFOOT_TEXT("EntrantPage", "зерно")),
               say(VFOOT_TEXT("EntrantPage", "счёт")), say(VFOOT_TEXT("EntrantPage", "итог")),
               say(VFOOT_TEXT("EntrantPage", "просмотр"))},
              "th");
  // Stands in for an entrant that ResultsOf does not list, whose table then has its heading row
  // alone. Being a named object of the same type, it lets the loop refer to either list without
  // copying.
  static const std::vector<std::size_t> none;
  const auto played = m.ResultsOf.find(row.Name);
  for (const std::size_t k : played == m.ResultsOf.end() ? none : played->second) {
    const MatchResult& r = m.Results[k];
    const bool first = r.Team1 == row.Name, second = r.Team2 == row.Name;
    // Below, whatever is not `first` is taken to be team 2, so a result that names this entrant on
    // neither side must be dropped here.
    if (!first && !second) continue;
    const std::string side = lang::Arg(EscapeHtml(t.Tr("EntrantPage", "команда %1")), {first ? "1" : "2"});
    const std::string opponent = EscapeHtml(first ? r.Team2 : r.Team1);
    // This has to come before SideShare: a failed match holds 0:0 and no forfeit, which would come
    // out as a draw.
    if (r.Failed) {
      html += Row({r.Id, side, opponent, std::to_string(r.Seed), "",
                   lang::Arg(EscapeHtml(t.Tr("EntrantPage", "не сыгран: %1")), {EscapeHtml(r.Reason)}), ""});
      continue;
    }
    // Goals are turned to this entrant's view: a match stored as 1:3 reads 3:1 on the page of its
    // team 2.
    const int32_t own = r.Sides[first ? 0 : 1].Goals, other = r.Sides[first ? 1 : 0].Goals;
    const double share = SideShare(r, first ? 0 : 1);
    // Comparing doubles with == is exact here, since SideShare returns just the constants 0, 0.5
    // and 1.
    std::string result = share == 1.0   ? say(VFOOT_TEXT("EntrantPage", "победа"))
                         : share == 0.0 ? say(VFOOT_TEXT("EntrantPage", "поражение"))
                                        : say(VFOOT_TEXT("EntrantPage", "ничья"));
    // A forfeit replaces the plain wording and gives the reason. Its share is 1 or 0, so no draw
    // needs handling.
    if (r.Forfeit != 0) {
      result = lang::Arg(EscapeHtml(share == 1.0 ? t.Tr("EntrantPage", "техническая победа: %1")
                                                 : t.Tr("EntrantPage", "техническое поражение: %1")),
                         {EscapeHtml(r.Reason)});
    }
    // The page lies one folder below the output root, so links to its neighbours there start by
    // going up.
    const std::string watch = MatchPageLink(m, r, "../", t);
    html += Row({r.Id, side, opponent, std::to_string(r.Seed), std::to_string(own) + ":" + std::to_string(other),
                 result, watch});
  }
  return html + "</table>\n</body>\n</html>\n";
}

void WriteEntrantPages(const OutDir& out, const ReportModel& model) {
  // A folder that is already there is no error, and one that cannot be made shows up when the
  // first page is written into it.
  std::error_code ignored;
  std::filesystem::create_directories(out.Root() / "entrants", ignored);
  for (std::size_t i = 0; i < model.Standings.size(); ++i) {
    WriteFileAtomically(out.Root() / EntrantPageName(model.Standings[i].Name), EntrantPageHtml(model, i));
  }
}

}  // namespace vfoot::tournament
