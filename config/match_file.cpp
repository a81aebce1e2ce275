// "arg.cfg": one value per line, between the first "(" of the line and the
// first ")" after it.
#include <cstring>
#include <string>

#include "config/reader_support.h"
#include "config/readers.h"

namespace vfoot {
namespace {

constexpr int32_t ParameterLines = 22;
// A line-up file keeps at most 500 stored lines, one of them the header.
constexpr int32_t MaxTeamSize = MaxConfigLines - 1;

bool HasAllLines(Config& config) {
  if (config.LineCount >= ParameterLines) return true;
  return Refuse(config, 0, "",
                "file has " + std::to_string(config.LineCount) + " lines, " + std::to_string(ParameterLines) +
                    " needed");
}

// Evaluates the value of stored line n, cutting the line at its ")".
bool ReadReal(Config& config, int32_t n, double& result, std::string& text) {
  // The cut below is made in the stored line itself, so a line can be read only once: a second
  // read would find no ')'. From "Width (60) cm" the text evaluated is "60".
  char* line = ConfigLine(config, n);
  char* open = std::strchr(line, '(');
  if (!open) return Refuse(config, n, line, "line has no '('");
  char* close = std::strchr(open + 1, ')');
  if (!close) return Refuse(config, n, line, "line has no ')' after its '('");
  *close = '\0';
  // Copied before the evaluation, which upper-cases its input in place, so that messages quote the
  // value as spelled.
  text = open + 1;
  return EvaluateValue(config, n, open + 1, result);
}

bool ReadReal(Config& config, int32_t n, double& result) {
  std::string text;
  return ReadReal(config, n, result, text);
}

bool ReadInteger(Config& config, int32_t n, int32_t& result, std::string& text) {
  double value = 0;
  // Evaluated as a double and truncated only at the end: 2.9 gives 2 and -2.9 gives -2.
  return ReadReal(config, n, value, text) && TruncateToInt32(config, n, text, value, result);
}

bool ReadInteger(Config& config, int32_t n, int32_t& result) {
  std::string text;
  return ReadInteger(config, n, result, text);
}

bool ReadPositive(Config& config, int32_t n, double& result, const char* what) {
  std::string text;
  double value = 0;
  if (!ReadReal(config, n, value, text)) return false;
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(value > 0)) return Refuse(config, n, text, std::string(what) + " must be positive");
  result = value;
  return true;
}

// FieldLeft + 2 x HalfLength and FieldTop + Width, truncated toward zero.
bool DeriveEdge(Config& config, int32_t n, const std::string& text, double sum, const char* name,
                int32_t& result) {
  // The failed conversion has already recorded the line and text; only the reason is replaced, so
  // that it names the derived edge.
  if (TruncateToInt32(config, n, text, sum, result)) return true;
  config.Failure.Reason = std::string(name) + " outside the 32-bit integer range";
  return false;
}

}  // namespace

bool ReadTeamSizes(Config& config, int32_t& team1, int32_t& team2) {
  if (!HasAllLines(config)) return false;
  int32_t first = 0, second = 0;
  std::string text;
  if (!ReadInteger(config, 1, first, text)) return false;
  if (first < 0) return Refuse(config, 1, text, "team size is negative");
  if (first > MaxTeamSize) return Refuse(config, 1, text, "team size above " + std::to_string(MaxTeamSize));
  if (!ReadInteger(config, 2, second, text)) return false;
  // ReadTeamFile uses the first size for both line-ups, so the two must agree; equality also
  // spares the second a range check.
  if (second != first) {
    return Refuse(config, 2, text,
                  "team sizes differ: line 1 says " + std::to_string(first) + ", line 2 says " +
                      std::to_string(second));
  }
  // Stored only now, so a refusal leaves both outputs untouched.
  team1 = first;
  team2 = second;
  return true;
}

bool ReadMatchParameters(Config& config, MatchParameters& game, Face& face) {
  if (!HasAllLines(config)) return false;
  std::string halfLengthText, widthText;
  // The chain runs left to right and stops at the first failure, so Failure describes that line
  // while fields read before it stay filled. Each DeriveEdge must come after the reads whose
  // values it adds. The sum is truncated, not its parts: FieldLeft -10 and HalfLength 50.75 give
  // -10 + 101.5 = 91.5, so FieldRight becomes 91.
  bool ok = ReadInteger(config, 3, game.StallLimit) && ReadInteger(config, 4, game.Seed) &&
            ReadInteger(config, 5, game.FieldLeft) && ReadInteger(config, 6, game.FieldTop) &&
            ReadInteger(config, 7, game.MaxDepth) && ReadReal(config, 8, game.HalfLength, halfLengthText) &&
            ReadReal(config, 9, game.Width, widthText) &&
            DeriveEdge(config, 8, halfLengthText, game.FieldLeft + 2 * game.HalfLength, "FieldRight",
                       game.FieldRight) &&
            DeriveEdge(config, 9, widthText, game.FieldTop + game.Width, "FieldBottom", game.FieldBottom) &&
            ReadReal(config, 10, game.GoalWidth) && ReadReal(config, 11, game.BallElasticity) &&
            ReadReal(config, 12, game.RobotElasticity) && ReadReal(config, 13, game.MaxRobotSpeed) &&
            ReadReal(config, 14, game.MaxSpeed) && ReadReal(config, 15, game.BallFriction) &&
            ReadReal(config, 16, game.MaxOmega) && ReadReal(config, 17, game.MaxAccel) &&
            ReadReal(config, 18, face.StartX[0]) && ReadReal(config, 19, face.StartY[0]) &&
            ReadPositive(config, 20, face.Radius[0], "radius") && ReadPositive(config, 21, face.Mass[0], "mass") &&
            ReadInteger(config, 22, game.HalfDuration);
  return ok;
}

}  // namespace vfoot
