/*
 * Makes CLI11 validators for numeric options. A validator returns an empty string to accept and a
 * message to refuse; WholeNumber also rewrites the text it accepts, so what follows sees plain
 * decimal digits.
 */
#include "options/number_checks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vfoot::options {
namespace {

std::string Wanted(int64_t low, int64_t high) {
  if (high == std::numeric_limits<int64_t>::max()) return "must be a whole number of " + std::to_string(low) + " or more";
  return "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

}  // namespace

CLI::Validator WholeNumber(int64_t low, int64_t high) {
  const std::string wanted = Wanted(low, high);
  return CLI::Validator(
      [low, high, wanted](std::string& text) -> std::string {
        std::size_t at = 0;
        const bool negative = !text.empty() && text[0] == '-';
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
        // Catches both empty text and a lone sign, which would otherwise pass the digit loop
        // unexamined.
        if (at == text.size()) return "\"" + text + "\" " + wanted;
        for (std::size_t k = at; k < text.size(); ++k) {
          if (text[k] < '0' || text[k] > '9') return "\"" + text + "\" " + wanted;
        }
        while (at + 1 < text.size() && text[at] == '0') ++at;
        // "+007" becomes "7" and "-05" becomes "-5"; the last digit is kept, so "000" becomes "0".
        const std::string digits = (negative ? "-" : "") + text.substr(at);
        // strtoll sets errno on overflow but does not clear it on success. It also clamps to the
        // 64-bit limits, so without ERANGE an oversized number could pass when high is the
        // maximum.
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(digits.c_str(), &end, 10);
        if (errno == ERANGE || value < low || value > high) return text + " " + wanted;
        text = digits;
        return {};
      },
      "", "WHOLE NUMBER");
}

CLI::Validator PositiveNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The end check refuses trailing text such as "5x", and isfinite refuses "inf", "nan" and
        // an overflow such as "1e999", all of which strtod accepts.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || !(value > 0)) {
          return "\"" + text + "\" must be a number above 0";
        }
        return {};
      },
      "", "POSITIVE NUMBER");
}

}  // namespace vfoot::options
