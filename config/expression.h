// Evaluator of the arithmetic expressions that every configuration value is.
#pragma once

#include "config/config.h"

namespace vfoot {

// Upper-cases `text` in place (a-z only) and evaluates it, using the stacks
// of `config`. Returns 1 and stores the value on success; returns 0 on
// failure, leaves `result` untouched and, when `reason` is given, points it
// at a short static text saying why.
int EvaluateExpression(Config& config, char* text, double& result, const char** reason = nullptr);

}  // namespace vfoot
