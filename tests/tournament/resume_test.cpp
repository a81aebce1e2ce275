// vfoot-tournament again on a folder that holds the fixture's results: what a
// new command may change, a match folder whose rules changed, collect while
// results are missing, failed or unreadable, and one run at a time.
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <unistd.h>

#include "options/match_folder.h"
#include "tournament_fixture.h"

namespace vfoot::testing {
namespace {

constexpr auto npos = std::string::npos;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, npos) << from << " in " << text;
  if (at != npos) text.replace(at, from.size(), to);
  return text;
}

nlohmann::json PlanIn(const fs::path& out) { return nlohmann::json::parse(Slurp(out / "tournament.json")); }

void WritePlan(const fs::path& out, const nlohmann::json& plan) {
  std::ofstream(out / "tournament.json") << plan.dump(2) << "\n";
}

// The match folder spelt otherwise, an older plan that kept its trailing
// separator, another call limit and number of jobs: the same tournament.
// A setting that makes matches other ones is refused by name.
TEST_F(FixtureTournament, AnEquivalentCommandResumesAndADifferentOneIsNamed) {
  const fs::path out = here_.path() / "out";
  CopyFixture(out);
  auto older = PlanIn(out);
  older["match_dir"] = std::string(VFOOT_MATCH_DIR) + "/";
  WritePlan(out, older);
  fs::remove(out / "matches/0007.json");

  const ProgramResult other =
      Tournament(here_.path(), Replaced(FixtureArguments(), "--ticks 6000", "--ticks 100") + " --out out");
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find(out.string() + " holds another tournament: its --ticks is 6000, this command's 100"), npos)
      << other.err;

  const std::string same = Replaced(FixtureArguments(), "--match " VFOOT_MATCH_DIR, "--match " VFOOT_MATCH_DIR "/.//");
  const ProgramResult resumed = Tournament(here_.path(), same + " --call-limit 5000 --jobs 3 --out out");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("11 of 12 matches were done before; played 1"), npos) << resumed.err;
  EXPECT_NE(resumed.err.find("the call limit changes from the runner's default to 5000 ms"), npos) << resumed.err;
  const auto plan = PlanIn(out);
  EXPECT_EQ(plan["match_dir"], options::AbsoluteFolder(VFOOT_MATCH_DIR));
  EXPECT_EQ(plan["call_limit_ms"], 5000);
  EXPECT_EQ(FinalFiles(out), FinalFiles(Fixture()));
}

TEST_F(FixtureTournament, AChangedMatchFolderIsRefusedOnResumePlayAndCollect) {
  // The fixture's results as if played in a match folder of our own, whose
  // rules then change (and still read).
  const fs::path out = here_.path() / "out", match = here_.path() / "match";
  CopyFixture(out);
  fs::create_directory(match);
  for (const char* name : {"arg.cfg", "TEAM1.cfg", "TEAM2.cfg"}) {
    fs::copy_file(fs::path(VFOOT_MATCH_DIR) / name, match / name);
  }
  auto plan = PlanIn(out);
  plan["match_dir"] = match.string();
  WritePlan(out, plan);
  fs::remove(out / "matches/0007.json");
  std::ofstream(match / "arg.cfg", std::ios::app) << "\n";
  const std::string report = Slurp(out / "report.html");

  for (const std::string& command : {Replaced(FixtureArguments(), VFOOT_MATCH_DIR, match.string()) + " --out out",
                                     std::string("play out 0007"), std::string("collect out")}) {
    const ProgramResult run = Tournament(here_.path(), command);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find((match / "arg.cfg").string() + " has"), npos) << run.err;
    EXPECT_NE(run.err.find("SHA-256"), npos) << run.err;
    EXPECT_EQ(ResultCount(out), 11) << command;
    EXPECT_EQ(Slurp(out / "report.html"), report) << command;
  }
}

// collect fails while any match lacks a good result, says which results it
// could not read and what to do; the tournament's command replays them all.
TEST_F(FixtureTournament, CollectFailsUntilEveryMatchHasAResult) {
  const fs::path out = here_.path() / "out";
  CopyFixture(out);
  const auto third = PlanIn(out)["matches"][2];
  const nlohmann::json failed = {{"id", "0003"},          {"team1", third["team1"]}, {"team2", third["team2"]},
                                 {"seed", third["seed"]}, {"status", "failed"},      {"reason", "killed"}};
  std::ofstream(out / "matches/0003.json") << failed.dump() << "\n";
  std::ofstream(out / "matches/0005.json") << "garbage";
  std::ofstream(out / "matches/0006.json").flush();  // empty
  fs::remove(out / "matches/0009.json");

  const ProgramResult collect = Tournament(here_.path(), "collect out");
  EXPECT_EQ(collect.status, 1);
  for (const std::string& said :
       {"ignoring " + (out / "matches/0005.json").string() + ": it holds no result of its match",
        "ignoring " + (out / "matches/0006.json").string(),
        std::string("3 of 12 matches have no result yet: run the tournament command again"),
        std::string("1 matches failed")}) {
    EXPECT_NE(collect.err.find(said), npos) << said << " in " << collect.err;
  }

  const ProgramResult resumed = Tournament(here_.path(), FixtureArguments() + " --out out");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("8 of 12 matches were done before; played 4"), npos) << resumed.err;
  EXPECT_EQ(FinalFiles(out), FinalFiles(Fixture()));
  EXPECT_EQ(Tournament(here_.path(), "collect out").status, 0);
}

// The round robin, plan and collect want the folder to themselves; the lines
// of jobs.txt run side by side.
TEST_F(FixtureTournament, OneRunAtATimeInAnOutDir) {
  const fs::path out = here_.path() / "out";
  CopyFixture(out);
  const int held = ::open((out / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  for (const std::string& command :
       {FixtureArguments() + " --out out", std::string("collect out"), "plan " + FixtureArguments() + " --out out"}) {
    const ProgramResult run = Tournament(here_.path(), command);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find("another vfoot-tournament is working in " + out.string()), npos) << run.err;
  }
  EXPECT_EQ(Tournament(here_.path(), "play out 0001").status, 0);
  ::close(held);
  EXPECT_EQ(Tournament(here_.path(), "collect out").status, 0);
}

}  // namespace
}  // namespace vfoot::testing
