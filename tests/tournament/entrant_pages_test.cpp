// An entrant's page: its matches from its own side, failures with their
// reason, and links that stay inside the tournament folder.
#include <gtest/gtest.h>

#include "tournament/entrant_pages.h"
#include "tournament/standings.h"

namespace vfoot::tournament {
namespace {

TEST(EntrantPage, ListsItsMatchesFromItsSideWithRelativeLinks) {
  Settings settings;
  settings.SeedsPerPair = 1;
  const Plan plan = MakePlan({{"a", "/a", "1", true, true}, {"b", "/b", "2", true, true}}, settings);
  std::map<std::string, MatchResult> results;
  // The match in which "a" is team 2, won 3:1; the other one failed.
  const bool firstIsB = plan.Matches[0].Team1 == 1;
  const MatchJob& job = plan.Matches[firstIsB ? 0 : 1];
  MatchResult played;
  played.Id = job.Id;
  played.Team1 = "b";
  played.Team2 = "a";
  played.Seed = job.Seed;
  played.Sides[0].Goals = 1;
  played.Sides[1].Goals = 3;
  played.Recording = "recordings/" + job.Id + ".vfr";
  results[job.Id] = played;
  const MatchJob& other = plan.Matches[firstIsB ? 1 : 0];
  results[other.Id] = FailedResult(plan, other, "exited with <status 1>");
  ReportModel model = MakeReportModel(plan, ComputeStandings(plan, results));
  model.Lang = "en";
  ASSERT_EQ(model.Standings[0].Name, "a");
  // A recording whose page is not there is said to be missing, not linked.
  EXPECT_NE(EntrantPageHtml(model, 0).find("<td>won</td><td>page missing</td>"), std::string::npos);
  EXPECT_EQ(EntrantPageHtml(model, 0).find("../viewer/"), std::string::npos);
  model.Pages.insert(job.Id);

  const std::string page = EntrantPageHtml(model, 0);
  EXPECT_NE(page.find("<td>" + job.Id + "</td><td>team 2</td><td>b</td><td>" + std::to_string(job.Seed) +
                      "</td><td>3:1</td><td>won</td><td><a href=\"../viewer/" + job.Id + ".html\">match page</a></td>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("failed: exited with &lt;status 1&gt;"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"../report.html\">"), std::string::npos);
  EXPECT_EQ(EntrantPageName("a"), "entrants/a.html");
}

}  // namespace
}  // namespace vfoot::tournament
