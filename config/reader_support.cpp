/*
 * Evaluates and narrows configuration values, with every failure going through Refuse, which
 * leaves the line, its text and the reason in the Config.
 */
#include "config/reader_support.h"

#include <cmath>
#include <utility>

#include "config/expression.h"

namespace vfoot {

bool Refuse(Config& config, int32_t line, std::string text, std::string reason) {
  config.Failure = {line, std::move(text), std::move(reason)};
  return false;
}

bool EvaluateValue(Config& config, int32_t line, char* text, double& value) {
  std::string original = text;  // the evaluator upper-cases in place
  const char* why = "";
  if (EvaluateExpression(config, text, value, &why)) return true;
  return Refuse(config, line, std::move(original), std::string("value does not evaluate: ") + why);
}

bool TruncateToInt32(Config& config, int32_t line, const std::string& text, double value, int32_t& result) {
  const double whole = std::trunc(value);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. The
  // check follows the truncation: 2147483647.9 still passes, 2147483648.0 does not.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
    return Refuse(config, line, text, "value outside the 32-bit integer range");
  }
  result = static_cast<int32_t>(whole);
  return true;
}

}  // namespace vfoot
