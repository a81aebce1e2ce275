// "TEAM1.cfg" / "TEAM2.cfg": a header line, then per robot a label and seven
// values separated by anything that is not "-", a letter or a digit.
#include <cstring>
#include <string>

#include "config/reader_support.h"
#include "config/readers.h"

namespace vfoot {
namespace {

constexpr int ValuesPerRobot = 7;

bool IsTokenCharacter(char c) { return c == '-' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Every separator of the first `length` bytes becomes a zero byte, so each
// token is a zero-terminated text of its own.
void BlankSeparators(char* line, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (!IsTokenCharacter(line[i])) line[i] = '\0';
  }
}

// The next token start within the n characters at `position`: on a token,
// past it and the separators after it; on a separator, the first token
// character. nullptr when there is none.
char* NextToken(char* position, size_t n) {
  size_t i = 0;
  while (i < n && IsTokenCharacter(position[i])) ++i;
  while (i < n && !IsTokenCharacter(position[i])) ++i;
  return i < n ? position + i : nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsOperator(char c) { return std::strchr("+*/()<>=", c) != nullptr && c != '\0'; }

// line[from, to) widened on both sides over the characters `holds` takes.
template <typename Holds>
std::string Around(const std::string& line, size_t from, size_t to, Holds holds) {
  while (from > 0 && holds(line[from - 1])) --from;
  while (to < line.size() && holds(line[to])) ++to;
  return line.substr(from, to - from);
}

// The written number around a decimal point: its digits and points.
std::string WrittenNumber(const std::string& line, size_t at) {
  return Around(line, at, at, [](char c) { return IsDigit(c) || c == '.'; });
}

// The text around line[from, to) that reads as one written value: the token
// characters, decimal points and operators on both sides.
std::string WrittenValue(const std::string& line, size_t from, size_t to) {
  return Around(line, from, to, [](char c) { return IsTokenCharacter(c) || c == '.' || IsOperator(c); });
}

// A decimal point between two digits, or an operator written straight
// between two values (-330+5, PI*2, 1/2), within the first `end` bytes of
// the line as written, splits what reads as one value into two and moves
// every later value one place: worth a warning, once per line.
void WarnAboutSplitValue(Config& config, int32_t n, const std::string& line, size_t end) {
  for (size_t i = 1; i + 1 < end; ++i) {
    if (line[i] == '.' && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) {
      Warn(config, n,
           "the decimal point in \"" + WrittenNumber(line, i) +
               "\" separates two values, so every later value of the line moves one place (write whole "
               "numbers, PI, or differences such as 100-250)");
      return;
    }
    if (!IsOperator(line[i]) || !IsTokenCharacter(line[i - 1])) continue;
    size_t to = i;
    while (to < end && (IsOperator(line[to]) || line[to] == '.')) ++to;
    if (to >= end || !IsTokenCharacter(line[to])) continue;
    Warn(config, n,
         "the \"" + line.substr(i, to - i) + "\" in \"" + WrittenValue(line, i, to) +
             "\" separates two values, so every later value of the line moves one place (in a line-up "
             "file only digits, capital letters and - hold a value together: write 100-250, PI, or the "
             "value worked out)");
    return;
  }
}

// The seven values of stored line n into row i of the formation, each field
// written as soon as its value is known.
bool ReadRobot(Config& config, int32_t n, char* const* values, Face& face, int32_t i) {
  double* const reals[] = {&face.Radius[i], &face.Mass[i],    &face.StartX[i],
                           &face.StartY[i], &face.StartVx[i], &face.StartVy[i]};
  for (int v = 0; v < 6; ++v) {
    double value = 0;
    if (!EvaluateValue(config, n, values[v], value)) return false;
    if (v < 2 && !(value > 0)) {
      return Refuse(config, n, values[v], v == 0 ? "radius must be positive" : "mass must be positive");
    }
    *reals[v] = value;
  }
  double tag = 0;
  return EvaluateValue(config, n, values[6], tag) && TruncateToInt32(config, n, values[6], tag, face.Tag[i]);
}

}  // namespace

bool ReadTeamFile(Config& config, const MatchParameters& game, Face& face, int team) {
  const int32_t robots = game.Team1Count;
  const int32_t firstObject = team == 1 ? 1 : robots + 1;
  WarnAboutCutLines(config, robots + 1);

  auto fail = [&config] {
    FreeLines(config);
    return false;
  };
  if (config.LineCount < robots + 1) {
    Refuse(config, 0, "",
           "file has " + std::to_string(config.LineCount) + " lines, " + std::to_string(robots + 1) + " needed");
    return fail();
  }

  for (int32_t k = 1; k <= robots; ++k) {
    const int32_t n = k + 1;
    char* line = ConfigLine(config, n);
    const std::string original = line;
    const size_t length = original.size();
    BlankSeparators(line, length);

    // The first token found closes the label; the next seven are the values.
    char* tokens[ValuesPerRobot + 1];
    char* position = line;
    for (char*& token : tokens) {
      token = NextToken(position, length - static_cast<size_t>(position - line));
      if (!token) {
        WarnAboutSplitValue(config, n, original, length);
        Refuse(config, n, original, "line has fewer than seven values after its label");
        return fail();
      }
      position = token;
    }
    WarnAboutSplitValue(config, n, original,
                          static_cast<size_t>(tokens[ValuesPerRobot] - line) + std::strlen(tokens[ValuesPerRobot]));

    const int32_t i = firstObject + k - 1;
    if (!ReadRobot(config, n, tokens + 1, face, i)) return fail();
    face.Side[i] = team == 1 ? -1 : 1;
  }

  face.StartVx[0] = 0;
  face.StartVy[0] = 0;
  face.Tag[0] = 0;
  FreeLines(config);
  return true;
}

}  // namespace vfoot
