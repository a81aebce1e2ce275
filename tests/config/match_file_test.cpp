/*
 * Checks how the 22 lines of an "arg.cfg" turn into team sizes, match parameters and the ball's
 * entry in the formation, and which failure is recorded when a line is refused. Load builds the
 * text from valid lines with some replaced, stores it in a Config without touching the disk, and
 * runs ReadTeamSizes and then ReadMatchParameters. The second reader runs only if the first
 * succeeds, because the formation is sized from the team sizes. The results and the failure are
 * copied into a Loaded, which the tests compare with their tables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/readers.h"

namespace vfoot {
namespace {


// A valid "arg.cfg": every line a different value so that a mix-up of lines
// shows (notably lines 13 and 14).
std::vector<std::string> ValidLines() {
  return {"Team size (2)",        "Second team size (2)", "Stall limit (3)",       "Seed (4)",
          "Field left (5)",       "Field top (6)",        "Max depth (7)",         "Half length (8.5)",
          "Width (9.5)",          "Goal width (10.5)",    "Ball elasticity (11.5)", "Robot elasticity (12.5)",
          "Robot speed (13.5)",   "Max speed (14.5)",     "Ball friction (15.5)",  "Max omega (16.5)",
          "Max accel (17.5)",     "Ball x (18.5)",        "Ball y (19.5)",         "Ball radius (20.5)",
          "Ball mass (21.5)",     "Half duration (22)"};
}

using Overrides = std::vector<std::pair<int, std::string>>;  // stored line number, whole line

// The flags and the sizes of -1 keep these values when a reader was not reached, which tells "not
// read" from a team size of 0.
struct Loaded {
  bool sizesRead = false;
  bool parametersRead = false;
  int32_t team1 = -1, team2 = -1;
  MatchParameters parameters;
  Face formation;
  ConfigFailure failure;
};

// Reads the file the way the match loader does.
Loaded Load(const Overrides& overrides, int lineCount = 22) {
  std::vector<std::string> lines = ValidLines();
  // Shortens the file before the overrides go in, so an override must name a line that is still
  // there; at() throws otherwise.
  lines.resize(lineCount);
  for (const auto& [n, text] : overrides) lines.at(n - 1) = text;
  std::string content;
  for (const std::string& line : lines) content += line + "\n";

  Config config;
  StoreLines(config, content, "arg.cfg");
  Loaded loaded;
  loaded.sizesRead = ReadTeamSizes(config, loaded.team1, loaded.team2);
  if (loaded.sizesRead) {
    // One place for each robot and one more for the ball, which has index 0: 2 + 2 + 1 = 5.
    loaded.formation = Face(loaded.team1 + loaded.team2 + 1);
    loaded.parameters.Team1Count = loaded.team1;
    loaded.parametersRead = ReadMatchParameters(config, loaded.parameters, loaded.formation);
  }
  // Copied out while the Config is still filled, before FreeLines.
  loaded.failure = config.Failure;
  FreeLines(config);
  return loaded;
}

TEST(ReadMatchParameters, EveryLineToItsField) {
  Loaded m = Load({});
  ASSERT_TRUE(m.sizesRead && m.parametersRead) << m.failure.Reason;
  EXPECT_EQ(m.team1, 2);
  EXPECT_EQ(m.team2, 2);
  const MatchParameters& g = m.parameters;
  const Face& f = m.formation;
  EXPECT_EQ(g.StallLimit, 3);
  EXPECT_EQ(g.Seed, 4);
  EXPECT_EQ(g.FieldLeft, 5);
  EXPECT_EQ(g.FieldTop, 6);
  EXPECT_EQ(g.MaxDepth, 7);
  // Values ending in .5 are exact in binary, so they can be compared without a tolerance.
  EXPECT_EQ(g.HalfLength, 8.5);
  EXPECT_EQ(g.Width, 9.5);
  // The 17 is twice HalfLength, 2 * 8.5.
  EXPECT_EQ(g.FieldRight, 22);   // 5 + 17
  EXPECT_EQ(g.FieldBottom, 15);  // 6 + 9.5, truncated
  EXPECT_EQ(g.GoalWidth, 10.5);
  EXPECT_EQ(g.BallElasticity, 11.5);
  EXPECT_EQ(g.RobotElasticity, 12.5);
  EXPECT_EQ(g.MaxRobotSpeed, 13.5);
  EXPECT_EQ(g.MaxSpeed, 14.5);
  EXPECT_EQ(g.BallFriction, 15.5);
  EXPECT_EQ(g.MaxOmega, 16.5);
  EXPECT_EQ(g.MaxAccel, 17.5);
  EXPECT_EQ(f.StartX[0], 18.5);
  EXPECT_EQ(f.StartY[0], 19.5);
  EXPECT_EQ(f.Radius[0], 20.5);
  EXPECT_EQ(f.Mass[0], 21.5);
  EXPECT_EQ(g.HalfDuration, 22);
}

struct ValueCase {
  const char* name;
  Overrides overrides;
  // Picks the field to check and widens it to double, which holds every 32-bit integer exactly, so
  // one table serves both integer and floating-point fields.
  std::function<double(const MatchParameters&)> field;
  double expected;
};

TEST(ReadMatchParameters, ValueForms) {
  auto fieldRight = [](const MatchParameters& g) { return double(g.FieldRight); };
  auto stallLimit = [](const MatchParameters& g) { return double(g.StallLimit); };
  auto seed = [](const MatchParameters& g) { return double(g.Seed); };
  auto halfLength = [](const MatchParameters& g) { return g.HalfLength; };
  // The right edge is left + 2 * half length, truncated as a whole: 20 + 2 * 300 = 620, and 10 + 2
  // * 150.7 = 311.4 gives 311. Integers are cut towards zero, so -7.9 gives -7, and the range is
  // tested after the cut: 2147483647.9 still fits. A value ends at the first ')', so the "(9)" in
  // the comment is ignored.
  const ValueCase cases[] = {
      {"expression, derived edge", {{5, "Left (20)"}, {8, "Half length (2*150)"}}, fieldRight, 620},
      {"derived edge truncated", {{5, "Left (10)"}, {8, "Half length (150.7)"}}, fieldRight, 311},
      {"comment after value", {{3, "Stall (3) not (9) this"}}, stallLimit, 3},
      {"Cyrillic label, lower-case value", {{8, "\xc4\xeb\xe8\xed\xe0 (pi/2)"}}, halfLength, 3.141592 / 2},
      {"prefix without parentheses", {{8, "half (FACTORIAL 5)"}}, halfLength, 120},
      {"integer truncation 7.9", {{3, "(7.9)"}}, stallLimit, 7},
      {"integer truncation -7.9", {{3, "(-7.9)"}}, stallLimit, -7},
      {"integer truncation 2/3", {{3, "(2/3)"}}, stallLimit, 0},
      {"int32 maximum after truncation", {{4, "(2147483647.9)"}}, seed, 2147483647},
      {"int32 minimum after truncation", {{4, "(-2147483648.9)"}}, seed, -2147483648.0},
  };
  for (const ValueCase& c : cases) {
    Loaded m = Load(c.overrides);
    ASSERT_TRUE(m.sizesRead && m.parametersRead) << c.name << ": " << m.failure.Reason;
    EXPECT_EQ(c.field(m.parameters), c.expected) << c.name;
  }
}

TEST(ReadMatchParameters, LinesAfter22AreNeverRead) {
  Loaded m = Load({{22, "Half duration (22)\nrubbish ((( 1/0\nno value at all"}});
  EXPECT_TRUE(m.sizesRead && m.parametersRead) << m.failure.Reason;
}

struct RefusalCase {
  const char* name;
  Overrides overrides;
  int lineCount;
  bool sizesRead;  // whether ReadTeamSizes still succeeds
  // The line to blame (0 for the whole file), the text quoted from it, and the reason.
  ConfigFailure expected;
};

// The quoted text is what stands between the first '(' and the first ')' after it, so "(2*(3+4))"
// is quoted as "2*(3+4", and its inner parenthesis is never closed. When that pair is not found,
// the whole line is quoted, upper-cased as it was stored.
TEST(ReadMatchParameters, Refusals) {
  const std::string range = "value outside the 32-bit integer range";
  const RefusalCase cases[] = {
      {"21 lines", {}, 21, false, {0, "", "file has 21 lines, 22 needed"}},
      {"space before ')'", {{3, "Stall (3 )"}}, 22, true, {3, "3 ", "value does not evaluate: operand is missing"}},
      {"parentheses in a value", {{9, "Width (2*(3+4))"}}, 22, true,
       {9, "2*(3+4", "value does not evaluate: '(' not closed"}},
      {"not a number", {{10, "Goal (1E3)"}}, 22, true, {10, "1E3", "value does not evaluate: operand is not a number"}},
      {"no '('", {{7, "Max depth 7"}}, 22, true, {7, "MAX DEPTH 7", "line has no '('"}},
      {"no ')'", {{1, "Team size (2"}}, 22, false, {1, "TEAM SIZE (2", "line has no ')' after its '('"}},
      {"')' only before '('", {{22, "Half) (22"}}, 22, true, {22, "HALF) (22", "line has no ')' after its '('"}},
      {"team sizes differ", {{1, "(5)"}, {2, "(4)"}}, 22, false,
       {2, "4", "team sizes differ: line 1 says 5, line 2 says 4"}},
      {"negative team size", {{1, "(-1)"}, {2, "(-1)"}}, 22, false, {1, "-1", "team size is negative"}},
      {"team size above 499", {{1, "(500)"}, {2, "(500)"}}, 22, false, {1, "500", "team size above 499"}},
      {"team size out of int32", {{1, "(2147483648)"}}, 22, false, {1, "2147483648", range}},
      {"ball radius zero", {{20, "Radius (0)"}}, 22, true, {20, "0", "radius must be positive"}},
      {"ball mass negative", {{21, "Mass (-1)"}}, 22, true, {21, "-1", "mass must be positive"}},
      {"integer above int32", {{4, "Seed (2147483648)"}}, 22, true, {4, "2147483648", range}},
      {"integer below int32", {{22, "(-2147483649)"}}, 22, true, {22, "-2147483649", range}},
      {"FieldRight out of int32", {{5, "(2147483000)"}, {8, "(1000)"}}, 22, true,
       {8, "1000", "FieldRight outside the 32-bit integer range"}},
      {"FieldBottom out of int32", {{6, "(2147483647)"}, {9, "(1)"}}, 22, true,
       {9, "1", "FieldBottom outside the 32-bit integer range"}},
  };
  for (const RefusalCase& c : cases) {
    Loaded m = Load(c.overrides, c.lineCount);
    // Tells which of the two readers refused the file.
    EXPECT_EQ(m.sizesRead, c.sizesRead) << c.name;
    EXPECT_FALSE(m.parametersRead) << c.name;
    EXPECT_EQ(m.failure.Line, c.expected.Line) << c.name;
    EXPECT_EQ(m.failure.Text, c.expected.Text) << c.name;
    EXPECT_EQ(m.failure.Reason, c.expected.Reason) << c.name;
  }
}

// Both ends of the allowed range: 0 leaves only the ball in the formation, and 499 makes 499 + 499
// + 1 = 999 places. The refusal of 500 is checked in the table above.
TEST(ReadTeamSizes, LargestTeamSizeAndEmptyTeams) {
  for (int size : {0, 499}) {
    const std::string value = "(" + std::to_string(size) + ")";
    Loaded m = Load({{1, value}, {2, value}});
    EXPECT_TRUE(m.sizesRead && m.parametersRead) << size << ": " << m.failure.Reason;
    EXPECT_EQ(m.team1, size);
  }
}

}  // namespace
}  // namespace vfoot
