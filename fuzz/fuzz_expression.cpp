// Arbitrary bytes as one configuration value.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/expression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  // EvaluateExpression gets a bare pointer without a length, so this terminator marks the end; an
  // input byte of 0 ends it earlier.
  text.push_back('\0');
  vfoot::Config config;
  double result = 0;
  vfoot::EvaluateExpression(config, text.data(), result);
  return 0;
}
