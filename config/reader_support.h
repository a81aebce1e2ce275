// Helpers shared by the parameter-file and line-up readers: evaluating a
// value, converting it to a 32-bit integer, and recording why a file is
// refused.
#pragma once

#include <cstdint>
#include <string>

#include "config/config.h"

namespace vfoot {

// Fills config.Failure and returns false, so readers can `return Refuse(...)`.
bool Refuse(Config& config, int32_t line, std::string text, std::string reason);

// Evaluates `text` (a zero-terminated piece of stored line `line`); on
// failure refuses with "value does not evaluate: <why>".
bool EvaluateValue(Config& config, int32_t line, char* text, double& value);

// The value truncated toward zero, refused when that lies outside int32.
bool TruncateToInt32(Config& config, int32_t line, const std::string& text, double value, int32_t& result);

}  // namespace vfoot
