/*
 * Checks how ReadTeamFile turns a team file's text into rows of the formation. A test stores its
 * lines in the fixture's config under a file name and reads them for team 1 or 2, then looks at
 * the formation after a success, at config.Failure after a refusal and at config.Warnings for
 * doubtful spellings. Row 0 is the ball, then come team 1's robots and team 2's. Cases looped over
 * within one test share the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/readers.h"

namespace vfoot {
namespace {


struct Row {
  double radius, mass, x, y, vx, vy;
  int32_t tag;
};

Row RowOf(const Face& f, int i) {
  return {f.Radius[i], f.Mass[i], f.StartX[i], f.StartY[i], f.StartVx[i], f.StartVy[i], f.Tag[i]};
}

void ExpectRow(const Face& f, int i, const Row& r, const std::string& what) {
  const Row got = RowOf(f, i);
  EXPECT_EQ(got.radius, r.radius) << what;
  EXPECT_EQ(got.mass, r.mass) << what;
  EXPECT_EQ(got.x, r.x) << what;
  EXPECT_EQ(got.y, r.y) << what;
  EXPECT_EQ(got.vx, r.vx) << what;
  EXPECT_EQ(got.vy, r.vy) << what;
  EXPECT_EQ(got.tag, r.tag) << what;
}

// A world with two robots per team whose ball row holds values the reader
// must reset.
struct TeamFileTest : ::testing::Test {
  MatchParameters parameters;
  // The ball and two robots per team: rows 1 and 2 are team 1, rows 3 and 4 team 2.
  Face formation{5};
  Config config;

  void SetUp() override {
    parameters.Team1Count = 2;
    formation.StartVx[0] = 9;
    formation.StartVy[0] = 9;
    formation.Tag[0] = 9;
  }

  // Gives every line its own newline, so an empty list is a file of 0 lines, while an empty string
  // still counts as a line.
  bool Read(int team, const std::string& name, const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\n";
    StoreLines(config, content, name);
    return ReadTeamFile(config, parameters, formation, team);
  }
};

struct LineCase {
  std::string line;
  Row expected;
};

// Line 2 of "TEAM1.cfg" in its various written forms.
TEST_F(TeamFileTest, RobotLineForms) {
  // The rows are compared exactly, so PI has to be this 3.141592 and not a fuller value.
  const double sin1 = std::sin(1.0), cosPi = std::cos(3.141592);
  // Two leading fields are skipped as the label, whatever they hold: FORWARD ROBOT leaves the 1 as
  // radius, and the space before ROBOT1 counts as an empty first field. A minus is arithmetic, so
  // 100-200 gives -100, but a decimal point splits: 5.5 becomes 5 and 5, the later values move
  // along one place and the final 7 drops off. Likewise -7.9 gives the tag -7.
  const LineCase cases[] = {
      {"ROBOT 1 5 10 -100 50 0 0 7", {5, 10, -100, 50, 0, 0, 7}},
      {"ROBOT 1: 5, 10, -100, 50, 0, 0, 7", {5, 10, -100, 50, 0, 0, 7}},
      {"robot 1 5 10 -100 50 0 0 pi", {5, 10, -100, 50, 0, 0, 3}},
      {"ROBOT 1 5 10 100-200 50 0 0 7", {5, 10, -100, 50, 0, 0, 7}},
      {"ROBOT 1 5.5 10 -100 50 0 0 7", {5, 5, 10, -100, 50, 0, 0}},
      {"FORWARD ROBOT 1 5 10 -100 50 0 0 7", {1, 5, 10, -100, 50, 0, 0}},
      {" ROBOT1 5 10 -100 50 0 0 7", {5, 10, -100, 50, 0, 0, 7}},
      {"ROBOT 1 SIN1 NOT0 FACTORIAL4 COSPI 0 0 7", {sin1, 1, 24, cosPi, 0, 0, 7}},
      {"\xd0\xf3\xf1 1 5 10 -100 50 1.5 2000 7 extra tokens", {5, 10, -100, 50, 1, 5, 2000}},
      {"ROBOT 1 5 10 -100 50 0 0 -7.9", {5, 10, -100, 50, 0, 0, -7}},
  };
  for (const LineCase& c : cases) {
    // Stops on a refusal, since the formation could still hold the row of the case before.
    ASSERT_TRUE(Read(1, "TEAM1.cfg", {"header", c.line, " 2 5 10 -100 -50 0 0 8"}))
        << c.line << ": " << config.Failure.Reason;
    ExpectRow(formation, 1, c.expected, c.line);
  }
}

TEST_F(TeamFileTest, TeamsFillTheirRowsAndSides) {
  // The fourth line lies past team 1's two robots, so its unreadable content must not matter.
  ASSERT_TRUE(Read(1, "TEAM1.cfg", {"header", "ROBOT 1 5 10 -100 50 0 0 7", " 2 5 10 -100 -50 0 0 8", "1/0 ((("}));
  ASSERT_TRUE(Read(2, "TEAM2.cfg", {"header", "R 3 6 11 100 50 1 2 9", "R 4 7 12 100 -50 3 4 10"}));
  const Face& f = formation;
  ExpectRow(f, 1, {5, 10, -100, 50, 0, 0, 7}, "team 1 robot 1");
  ExpectRow(f, 2, {5, 10, -100, -50, 0, 0, 8}, "team 1 robot 2");
  ExpectRow(f, 3, {6, 11, 100, 50, 1, 2, 9}, "team 2 robot 1");
  ExpectRow(f, 4, {7, 12, 100, -50, 3, 4, 10}, "team 2 robot 2");
  EXPECT_EQ(f.Side, (std::vector<int32_t>{f.Side[0], -1, -1, 1, 1}));
  EXPECT_EQ(f.StartVx[0], 0);
  EXPECT_EQ(f.StartVy[0], 0);
  EXPECT_EQ(f.Tag[0], 0);
}

TEST_F(TeamFileTest, NoRobotsStillResetsTheBall) {
  // A file needs its header and one line per robot, so here the header alone is enough.
  parameters.Team1Count = 0;
  ASSERT_TRUE(Read(1, "TEAM1.cfg", {"header"}));
  EXPECT_EQ(formation.StartVx[0], 0);
  EXPECT_EQ(formation.StartVy[0], 0);
  EXPECT_EQ(formation.Tag[0], 0);
}

// Written as one value but read as two: said once, naming what splits it;
// separators that split nothing say nothing.
TEST_F(TeamFileTest, WarnsWhenAValueIsReadAsTwo) {
  const std::pair<std::string, std::string> cases[] = {
      {"ROBOT 1 5 10 -330+5 200 0 0 7", "the \"+\" in \"-330+5\" separates two values"},
      {"ROBOT 1 5 10 PI*2 200 0 0 7", "the \"*\" in \"PI*2\" separates two values"},
      {"ROBOT 1 5 10 -660/2 200 0 0 7", "the \"/\" in \"-660/2\" separates two values"},
      {"ROBOT 1 5.5 10 -100 50 0 0 7", "the decimal point in \"5.5\" separates two values"},
      {"ROBOT 1 5 10 (-100) 50 0 0 7", ""},
      {"ROBOT 1: 5, 10, -100, 50, 0, 0, 7", ""},
      {"ROBOT 1 5 10 -100 50 0 0 7 ignored+after", ""},
  };
  for (const auto& [line, expected] : cases) {
    // One config serves all the cases, and the count below must be this line's alone.
    config.Warnings.clear();
    ASSERT_TRUE(Read(1, "TEAM1.cfg", {"header", line, " 2 5 10 -100 -50 0 0 8"})) << line;
    if (expected.empty()) {
      // The message is built only on failure, so front() is not called on an empty list.
      EXPECT_TRUE(config.Warnings.empty()) << line << ": " << config.Warnings.front();
      continue;
    }
    ASSERT_EQ(config.Warnings.size(), 1u) << line;
    EXPECT_NE(config.Warnings[0].find("TEAM1.cfg:2: warning: " + expected), std::string::npos) << config.Warnings[0];
  }
}

struct RefusalCase {
  std::vector<std::string> lines;
  ConfigFailure expected;
};

TEST_F(TeamFileTest, Refusals) {
  const std::string good = "ROBOT 1 5 10 -100 50 0 0 7";
  const RefusalCase cases[] = {
      {{"header", good}, {0, "", "file has 2 lines, 3 needed"}},
      {{}, {0, "", "file has 0 lines, 3 needed"}},
      {{"header", good, "ROBOT1 5 10 -100 50 0 0 7"},
       {3, "ROBOT1 5 10 -100 50 0 0 7", "line has fewer than seven values after its label"}},
      {{"header", good, ""}, {3, "", "line has fewer than seven values after its label"}},
      {{"header", "ROBOT 1 5 10 X 50 0 0 7", good}, {2, "X", "value does not evaluate: operand is not a number"}},
      {{"header", "ROBOT 1 5 10 1-- 50 0 0 7", good}, {2, "1--", "value does not evaluate: operand is missing"}},
      {{"header", "ROBOT 1 0 10 -100 50 0 0 7", good}, {2, "0", "radius must be positive"}},
      {{"header", "ROBOT 1 5 -10 -100 50 0 0 7", good}, {2, "-10", "mass must be positive"}},
      {{"header", good, "ROBOT 2 5 10 -100 50 0 0 2147483648"},
       {3, "2147483648", "value outside the 32-bit integer range"}},
  };
  for (const RefusalCase& c : cases) {
    EXPECT_FALSE(Read(2, "TEAM2.cfg", c.lines)) << c.expected.Reason;
    EXPECT_EQ(config.FileName, "TEAM2.cfg");
    EXPECT_EQ(config.Failure.Line, c.expected.Line) << c.expected.Reason;
    EXPECT_EQ(config.Failure.Text, c.expected.Text) << c.expected.Reason;
    EXPECT_EQ(config.Failure.Reason, c.expected.Reason);
  }
}

}  // namespace
}  // namespace vfoot
