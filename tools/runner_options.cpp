/*
 * Reads the runner's arguments in one pass from left to right and fills a RunnerOptions from them.
 * Options with a value consume the argument after them, numbers must pass a strict parser that
 * accepts no trailing text, and a bare argument becomes the match folder. The first bad argument
 * ends the pass with a message; only the pairing of the two hand-steering options is checked
 * afterwards, so they may come in either order.
 */
#include "tools/runner_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vfoot {

const char* const RunnerUsage =
    "usage: vfoot-match [DIR] [--ticks N] [--seed S] [--json] [--hand N --target X,Y]\n"
    "  Plays the match in DIR (default: the working directory) without a window:\n"
    "  arg.cfg, TEAM1.cfg, TEAM2.cfg and the agents Team1.dll, Team2.dll.\n"
    "  --ticks N      play N ticks of 0.05 s (required when the half length is 0)\n"
    "  --seed S       use seed S instead of the one in arg.cfg (0 takes the clock)\n"
    "  --json         print one JSON object instead of text\n"
    "  --hash         also print a hash of the snapshot block of every tick\n"
    "  --hand N       steer robot N by hand toward the field point given by --target\n"
    "  --target X,Y   the hand-steering target in field coordinates\n";

namespace {

bool ParseInteger(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  // strtoll would read an empty text as 0 with end on the terminator, which the test below would
  // accept.
  if (text.empty()) return false;
  // Overflow shows only in errno, which strtoll does not clear on success, so an older error would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}

bool ParseReal(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod also accepts "inf" and "nan" and returns infinity on overflow; the finite test turns
  // all of these away.
  if (*end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error) {
  RunnerOptions options;
  bool haveDir = false;
  constexpr int64_t i32min = std::numeric_limits<int32_t>::min();
  constexpr int64_t i32max = std::numeric_limits<int32_t>::max();

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value, so the loop's own step then passes over it. The value is taken even
    // when it starts with a dash, which lets "--seed -5" work.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    int64_t n = 0;
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--json") {
      options.Json = true;
    } else if (arg == "--hash") {
      options.Hash = true;
    } else if (arg == "--ticks") {
      if (!value(v)) return std::nullopt;
      if (!ParseInteger(v, 0, std::numeric_limits<int64_t>::max(), n)) {
        error = "--ticks needs a whole number of at least 0, not '" + v + "'";
        return std::nullopt;
      }
      options.Ticks = n;
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseInteger(v, i32min, i32max, n)) {
        error = "--seed needs a 32-bit whole number, not '" + v + "'";
        return std::nullopt;
      }
      options.Seed = static_cast<int32_t>(n);
    } else if (arg == "--hand") {
      if (!value(v)) return std::nullopt;
      if (!ParseInteger(v, i32min, i32max, n)) {
        error = "--hand needs a robot number, not '" + v + "'";
        return std::nullopt;
      }
      options.HandNumber = static_cast<int32_t>(n);
    } else if (arg == "--target") {
      if (!value(v)) return std::nullopt;
      // "3.5,-20" splits into "3.5" and "-20"; a second comma stays in the right part and fails
      // there.
      const auto comma = v.find(',');
      double x = 0, y = 0;
      if (comma == std::string::npos || !ParseReal(v.substr(0, comma), x) ||
          !ParseReal(v.substr(comma + 1), y)) {
        error = "--target needs X,Y, not '" + v + "'";
        return std::nullopt;
      }
      options.TargetX = x;
      options.TargetY = y;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (haveDir) {
      error = "only one match folder may be given";
      return std::nullopt;
    } else {
      options.Dir = arg;
      haveDir = true;
    }
  }
  // TargetX and TargetY are set together, so testing one covers both.
  if (options.HandNumber.has_value() != options.TargetX.has_value()) {
    error = "--hand and --target go together";
    return std::nullopt;
  }
  return options;
}

}  // namespace vfoot
