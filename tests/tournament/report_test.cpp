// Reading the runner's result, the kept result line, and the report page.
#include <gtest/gtest.h>

#include "tournament/match_result.h"
#include "tournament/report_html.h"
#include "tournament/report_model.h"

namespace vfoot::tournament {
namespace {

// Both entrants may play either side, so one seed gives two matches, 0001 and 0002, with a as team
// 1 in the first.
Plan TwoEntrants() {
  Settings settings;
  settings.SeedsPerPair = 1;
  return MakePlan({{"a", "/a", "1", true, true}, {"b", "/b", "2", true, true}}, settings);
}

TEST(ResultFromRunner, TakesScoreTicksGoalsAndEachAgentsFaults) {
  const Plan plan = TwoEntrants();
  // The adjacent raw strings join into one JSON object. The right side's score belongs to team 1,
  // so 2:1 must come back as Sides[0] with 2 goals and Sides[1] with 1.
  const std::string output =
      R"({"score":{"right":2,"left":1,"text":"2:1"},"goals":[{"tick":5,"goal":"right"}],"ticks":900,"half":1,)"
      R"("seed":7,"teams":[{"team":1,"library":"/a","goals":2,"agent":{"status":"ok","faults":{},"cpu_seconds":0.1}},)"
      R"({"team":2,"library":"/b","goals":1,"agent":{"status":"faulted","faults":{"time_limit":3},"first":[],)"
      R"("cpu_seconds":0.2}}],"wall_seconds":0.01})";
  std::string why;
  const auto r = ResultFromRunner(plan, plan.Matches[0], output, why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(r->Sides[0].Goals, 2);
  EXPECT_EQ(r->Sides[1].Goals, 1);
  EXPECT_EQ(r->Ticks, 900);
  EXPECT_EQ(r->Sides[1].Status, "faulted");
  EXPECT_EQ(r->Sides[1].Faults.at("time_limit"), 3);
  // Timings are not kept: a replayed match must give the same line.
  const std::string line = ResultLine(*r);
  // One search covers both cpu_seconds and wall_seconds.
  EXPECT_EQ(line.find("seconds"), std::string::npos) << line;
  const auto back = ParseResultLine(line);
  ASSERT_TRUE(back);
  // Writing the parsed result again and comparing the text checks what the line holds without
  // naming each field.
  EXPECT_EQ(ResultLine(*back), line);

  // In turn: empty, not JSON, a score without its left side, a number too large, a fraction, and
  // team 4294967297, which is 2^32 + 1 and would pass as team 1 if cut to 32 bits.
  for (const char* bad : {"", "ERROR READING FILE", R"({"score":{"right":1},"ticks":3,"goals":[]})",
                          // numbers that no integer field holds are refused, not converted
                          R"({"score":{"right":7.2e128,"left":0},"ticks":3,"goals":[]})",
                          R"({"score":{"right":1,"left":0},"ticks":1.5,"goals":[]})",
                          R"({"score":{"right":1,"left":0},"ticks":3,"goals":[],"teams":[{"team":4294967297}]})"}) {
    EXPECT_FALSE(ResultFromRunner(plan, plan.Matches[0], bad, why)) << bad;
    EXPECT_FALSE(why.empty());
  }
  // The second case edits the good line: the 9 characters of the search text end just past the
  // bracket, so the first score is swapped for -3000000000, below the 32-bit minimum of
  // -2147483648, and the rest resumes at the next comma.
  for (const std::string& bad : {std::string(R"({"id":"0001","team1":"a","team2":"b","seed":1e40,"status":"ok"})"),
                                 line.substr(0, line.find("\"score\":[") + 9) + "-3000000000" +
                                     line.substr(line.find(',', line.find("\"score\":[")))}) {
    EXPECT_FALSE(ParseResultLine(bad)) << bad;
  }
}

TEST(ReportHtml, LinksRecordingsShowsFailuresAndFetchesNothing) {
  const Plan plan = TwoEntrants();
  std::map<std::string, MatchResult> results;
  MatchResult played;
  played.Id = "0001";
  played.Team1 = "a";
  played.Team2 = "b";
  played.Sides[0].Goals = 1;
  played.Recording = "recordings/0001.vfr";
  results["0001"] = played;
  // The angle brackets in the reason are there to show that the page escapes text from outside.
  results["0002"] = FailedResult(plan, plan.Matches[1], "vfoot-match exited with status 1: <no arg.cfg>");
  ReportModel model = MakeReportModel(plan, ComputeStandings(plan, results));
  // The phrases looked for below are English, so the language is set before the page is made.
  model.Lang = "en";
  const std::string html = ReportHtml(model);
  EXPECT_NE(html.find("<a href=\"recordings/0001.vfr\">"), std::string::npos);
  EXPECT_NE(html.find("failed: vfoot-match exited with status 1: &lt;no arg.cfg&gt;"), std::string::npos);
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("1 of 2 matches played, 1 failed"), std::string::npos);
  // Each of these would make the page depend on something outside itself; the chart passes because
  // it is inline SVG.
  for (const char* external : {"src=", "<link", "@import", "href=\"http"}) {
    EXPECT_EQ(html.find(external), std::string::npos) << external;
  }
}

// A large field's head to head is a square of cells too big for a page:
// up to the table's size it is there, beyond it the report points to the CSV.
TEST(ReportHtml, HeadToHeadTableOnlyForAFieldThatFits) {
  // The largest field that still gets the table, then one entrant more.
  for (const std::size_t entrants : {HeadToHeadTableMost, HeadToHeadTableMost + 1}) {
    std::vector<Entrant> field;
    for (std::size_t e = 0; e < entrants; ++e) field.push_back({"e" + std::to_string(e), "/e", "0", true, true});
    Settings settings;
    // One Swiss round keeps the plan small, as its matches grow with the field and not with its
    // square.
    settings.Format = Format::Swiss;
    settings.Rounds = 1;
    settings.SeedsPerPair = 1;
    const Plan plan = MakePlan(field, settings);
    // No results are given: the choice between table and link rests on the field's size alone.
    ReportModel model = MakeReportModel(plan, ComputeStandings(plan, {}));
    model.Lang = "en";
    const std::string html = ReportHtml(model);
    const bool table = entrants <= HeadToHeadTableMost;
    // Comparing with the flag checks presence in one case and absence in the other.
    EXPECT_EQ(html.find("<th>won-drawn-lost, goals</th>") != std::string::npos, table) << entrants;
    EXPECT_EQ(html.find("href=\"head_to_head.csv\"") != std::string::npos, !table) << entrants;
  }
}

}  // namespace
}  // namespace vfoot::tournament
