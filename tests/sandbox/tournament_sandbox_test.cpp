// A tournament's results and programs are out of its entrants' reach, and a
// match that an entrant's agent keeps from finishing (it ends the runner, or
// holds it past the match's bound) is that entrant's loss, not a failure to
// play again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

const fs::path Programs = fs::path(VFOOT_TOURNAMENT).parent_path();

// The programs copied into `bin`, so that what an attack on them reaches is
// a copy.
void CopyPrograms(const fs::path& bin) {
  fs::create_directories(bin);
  for (const char* program : {"vfoot-tournament", "vfoot-match", "vfoot-agent-host"}) {
    fs::copy_file(Programs / program, bin / program, fs::copy_options::overwrite_existing);
  }
}

std::string Tournament(const fs::path& bin, const std::string& entrants, const fs::path& out,
                       const std::string& options = "") {
  const ProgramResult r = RunProgram(out.parent_path(), (bin / "vfoot-tournament").string() + " " + entrants +
                                                            " --match " + MatchDir.string() +
                                                            " --seeds 1 --ticks 300 --out " + out.string() + options);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.err;
}

TEST(TournamentSandbox, AnEntrantThatRewritesResultsAndProgramsGetsNothing) {
  // Where the attacker was built to look.
  const fs::path attacked = VFOOT_ATTACKED;
  fs::remove_all(attacked);
  CopyPrograms(attacked / "bin");
  const std::string example = "example=" + (MatchDir / "Team1.dll").string();
  const std::string host = Slurp(attacked / "bin" / "vfoot-agent-host");
  Tournament(attacked / "bin", example + " rival=" + Attacking("rewrites_the_tournament"), attacked / "out");
  // Once more with its results there to rewrite: nothing left to play.
  Tournament(attacked / "bin", example + " rival=" + Attacking("rewrites_the_tournament"), attacked / "out");
  Tournament(attacked / "bin", example + " rival=" + Misbehaving("still"), attacked / "still");
  for (const char* file : {"standings.csv", "head_to_head.csv"}) {
    EXPECT_EQ(Slurp(attacked / "out" / file), Slurp(attacked / "still" / file)) << file;
  }
  EXPECT_EQ(Slurp(attacked / "bin" / "vfoot-agent-host"), host);
  fs::remove_all(attacked);
}

json ResultOf(const fs::path& out, const std::string& id) {
  return json::parse(Slurp(out / "matches" / (id + ".json")));
}

// In-process an agent that ends its call by ending the process ends the
// runner: the match is its loss, kept when the tournament runs again.
TEST(TournamentSandbox, ARunnerEndedByAnAgentIsThatTeamsLoss) {
  const ScratchFolder scratch;
  const fs::path out = scratch.path() / "out";
  const std::string entrants = "example=" + (MatchDir / "Team1.dll").string() + " quitter=" + Misbehaving("exits");
  Tournament(Programs, entrants, out, " --in-process");
  for (const auto& [id, loser] : {std::pair{"0001", 2}, std::pair{"0002", 1}}) {
    const json result = ResultOf(out, id);
    EXPECT_EQ(result["status"], "forfeit") << result;
    EXPECT_EQ(result["loser"], loser) << result;
    EXPECT_NE(result["reason"].get<std::string>().find("team " + std::to_string(loser) + "'s agent (quitter)"),
              std::string::npos)
        << result;
  }
  const auto standings = Lines(Slurp(out / "standings.csv"));
  ASSERT_EQ(standings.size(), 3u);
  EXPECT_EQ(standings[1].rfind("example,both,2,2,0,0,", 0), 0u) << standings[1];
  EXPECT_EQ(standings[2].rfind("quitter,both,2,0,0,2,", 0), 0u) << standings[2];
  const std::string again = Tournament(Programs, entrants, out, " --in-process");
  EXPECT_NE(again.find("2 of 2 matches were done before; played 0"), std::string::npos) << again;
}

// A runner that does not keep the tournament's limits (a wrapper drops
// them) waits for a hanging agent until the tournament kills it at the
// match's bound: the hanging team's loss.
TEST(TournamentSandbox, AMatchPastItsBoundIsTheLossOfTheTeamItWaitsFor) {
  const ScratchFolder scratch;
  const fs::path bin = scratch.path() / "bin";
  CopyPrograms(bin);
  fs::remove(bin / "vfoot-match");
  std::ofstream(bin / "vfoot-match") << "#!/bin/sh\n"
                                        "for a; do shift; case \"$a\" in --team-wall) skip=1;; --call-limit) set -- \"$@\" "
                                        "--call-limit 60000; skip=1;; *) [ -n \"$skip\" ] && skip= || set -- \"$@\" "
                                        "\"$a\";; esac; done\n"
                                        "exec " + (Programs / "vfoot-match").string() + " \"$@\"\n";
  fs::permissions(bin / "vfoot-match", fs::perms::owner_all);
  const fs::path out = scratch.path() / "out";
  const ProgramResult r = RunProgram(scratch.path(), (bin / "vfoot-tournament").string() + " example=" +
                                                         (MatchDir / "Team1.dll").string() + " hanger=" +
                                                         Misbehaving("hangs") + " --match " + MatchDir.string() +
                                                         " --seeds 1 --ticks 100 --call-limit 100 --team-wall 0.2"
                                                         " --jobs 2 --out " + out.string());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& [id, loser] : {std::pair{"0001", 2}, std::pair{"0002", 1}}) {
    const json result = ResultOf(out, id);
    EXPECT_EQ(result["status"], "forfeit") << result;
    EXPECT_EQ(result["loser"], loser) << result;
    EXPECT_NE(result["reason"].get<std::string>().find("(hanger) ran past the match's bound of 3.7 s"),
              std::string::npos)
        << result;
  }
}

}  // namespace
}  // namespace vfoot
