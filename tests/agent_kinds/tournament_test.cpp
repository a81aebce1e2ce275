// A tournament of one entrant of each form: a library, the same policy as
// a Python file, and a program (a script with its interpreter). The Python
// file plays the library's matches move for move, so the two have the same
// record; both beat the program.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace vfoot {
namespace {

using namespace vfoot::testing;

// standings.csv by entrant name: its columns from "played" on.
std::map<std::string, std::vector<std::string>> Standings(const std::string& csv) {
  std::map<std::string, std::vector<std::string>> rows;
  const auto lines = Lines(csv);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::istringstream in(lines[k]);
    std::vector<std::string> cells;
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (cells.size() < 10) continue;
    rows[cells[0]] = {cells.begin() + 2, cells.begin() + 10};  // played .. points
  }
  return rows;
}

TEST(MixedTournament, RanksEachFormByItsPlay) {
  const ScratchFolder out;
  const std::string entrants = std::string(" lib=") + VFOOT_MATCH_DIR + "/Team1.dll " + VFOOT_SOURCE_DIR +
                               "/sdk/examples/example_team.py 'js=/usr/bin/node " + VFOOT_SOURCE_DIR +
                               "/sdk/examples/stdio_team.js'";
  const ProgramResult r = RunProgram(out.path(), VFOOT_TOURNAMENT + entrants + " --match " + VFOOT_MATCH_DIR +
                                                     " --out cup --ticks 12000 --seeds 1");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = Standings(Slurp(out.path() / "cup/standings.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.at("example_team.py"), rows.at("lib"));
  EXPECT_GT(std::stoi(rows.at("lib")[7]), std::stoi(rows.at("js")[7])) << Slurp(out.path() / "cup/standings.csv");
  EXPECT_EQ(Lines(Slurp(out.path() / "cup/standings.csv"))[3].rfind("js,", 0), 0u);
}

}  // namespace
}  // namespace vfoot
