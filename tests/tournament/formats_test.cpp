// Swiss and ladder tournaments end to end: the same files whether played
// with one job or many, through plan, the lines of jobs.txt and collect
// round by round, or killed and resumed; resumed with other options, refused.
#include <csignal>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/wait.h>

#include "tournament_fixture.h"

namespace vfoot::testing {
namespace {

constexpr auto npos = std::string::npos;

struct Format {
  std::string Name, Options, Other, Refusal;  // Other: a changed option, and how it is refused
};

// Five entrants, so that every round sits one out, one of them playing
// only as team 1.
std::string Field(const std::string& options) {
  return Entrant("example.so") + " " + Entrant("still.so") + " " + Entrant("chaser.so") + " " +
         Entrant("clumsy.so") + " " + Entrant("chaser_team1_only.so") +
         " --match " VFOOT_MATCH_DIR " --master-seed 5 --ticks 6000 --in-process " + options;
}

std::map<std::string, std::string> Files(const fs::path& out) {
  auto files = FinalFiles(out);
  files["tournament.json"] = Slurp(out / "tournament.json");
  return files;
}

class Formats : public ::testing::TestWithParam<Format> {
 protected:
  ScratchFolder here_;
};

TEST_P(Formats, GiveTheSameFilesHoweverTheyArePlayed) {
  const Format& f = GetParam();
  const ProgramResult many = Tournament(here_.path(), Field(f.Options) + " --jobs 4 --out many");
  ASSERT_EQ(many.status, 0) << many.err;
  const auto expected = Files(here_.path() / "many");
  const auto plan = nlohmann::json::parse(expected.at("tournament.json"));
  ASSERT_EQ(plan["pairing"], f.Name);
  EXPECT_EQ(plan["matches"].back()["round"], plan["rounds"]);

  const ProgramResult one = Tournament(here_.path(), Field(f.Options) + " --jobs 1 --out one");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(Files(here_.path() / "one"), expected);
  EXPECT_EQ(one.out, many.out);

  // plan, then the lines of jobs.txt and collect until collect has nothing
  // more to pair; each collect names what is still to play.
  ASSERT_EQ(Tournament(here_.path(), "plan " + Field(f.Options) + " --out jobs").status, 0);
  int collects = 0;
  for (ProgramResult collect; collect.status != 0 && ++collects < 10;) {
    const ProgramResult lines = RunProgram(here_.path(), "sh jobs/jobs.txt");
    ASSERT_EQ(lines.status, 0) << lines.err;
    collect = Tournament(here_.path(), "collect jobs");
    if (collect.status != 0) {
      EXPECT_NE(collect.err.find("paired: "), npos) << collect.err;
      EXPECT_NE(collect.err.find("to play: "), npos) << collect.err;
      EXPECT_NE(collect.err.find("sbatch --array="), npos) << collect.err;
    }
  }
  EXPECT_EQ(collects, plan["rounds"].get<int>());
  auto planned = Files(here_.path() / "jobs");
  EXPECT_EQ(planned, expected);

  // Killed once the second round has begun, then resumed.
  const fs::path killed = here_.path() / "killed";
  const std::string command = "exec " + std::string(VFOOT_TOURNAMENT) + " " + Field(f.Options) + " --jobs 2 --out " +
                              killed.string() + " >/dev/null 2>&1";
  const auto status = SignalWhen(command, [&] { return ResultCount(killed) > 3; }, SIGKILL);
  ASSERT_TRUE(status) << "the run ended before it was killed";
  const ProgramResult resumed = Tournament(here_.path(), Field(f.Options) + " --out killed");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("matches were done before"), npos) << resumed.err;
  EXPECT_EQ(Files(killed), expected);

  // Another count of rounds, or another format, is another tournament.
  const ProgramResult other = Tournament(here_.path(), Field(f.Other) + " --out many");
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("holds another tournament: " + f.Refusal), npos) << other.err;
  const ProgramResult roundRobin = Tournament(here_.path(), Field("") + " --out many");
  EXPECT_EQ(roundRobin.status, 1);
  EXPECT_NE(roundRobin.err.find("its --format is " + f.Name + ", this command's round-robin"), npos) << roundRobin.err;
  EXPECT_EQ(Files(here_.path() / "many"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    SwissAndLadder, Formats,
    ::testing::Values(Format{"swiss", "--format swiss --rounds 3 --seeds 1", "--format swiss --rounds 2 --seeds 1",
                             "its --rounds is 3, this command's 2"},
                      Format{"ladder", "--format ladder --matches 4", "--format ladder --matches 5",
                             "its --matches is 4, this command's 5"}),
    [](const auto& info) { return info.param.Name; });

TEST(SwissTournament, RefusesMoreRoundsThanNewOpponents) {
  ScratchFolder here;
  const ProgramResult run = Tournament(here.path(), Entrant("example.so") + " " + Entrant("still.so") +
                                                        " --format swiss --rounds 2 --match " VFOOT_MATCH_DIR
                                                        " --out out");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("a Swiss tournament of 2 entrants has at most 1 rounds"), npos) << run.err;
  EXPECT_FALSE(fs::exists(here.path() / "out"));
}

}  // namespace
}  // namespace vfoot::testing
