// Arbitrary contents for "arg.cfg", "TEAM1.cfg" and "TEAM2.cfg" (in that
// order, split at the byte 0x1E), parsed as every match is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_error.h"
#include "config/match_file_names.h"
#include "config/parse_match.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> texts;
  std::size_t start = 0;
  // Cuts off every text but the last, which takes all the rest, further separators included.
  for (std::size_t f = 0; f + 1 < vfoot::MatchFileNames.size(); ++f) {
    const std::size_t stop = std::min(input.find('\x1e', start), input.size());
    texts.push_back(input.substr(start, stop - start));
    // With no separator left, start stays at the end, where substr still gives an empty text; one
    // further and it would throw. The input "ab" gives "ab" and two empty texts.
    start = stop < input.size() ? stop + 1 : input.size();
  }
  texts.push_back(input.substr(start));
  std::vector<std::string> warnings;
  vfoot::ParseOptions options;
  options.Warnings = &warnings;
  // Refusing the texts is a normal outcome; an exception of another type is not caught here and
  // ends the run as a crash.
  try {
    const vfoot::MatchModel model = vfoot::ParseMatch(texts[0], texts[1], texts[2], options);
    if (model.Parameters.Count != 2 * model.Parameters.Team1Count + 1) std::abort();
    if (model.Formation.StartX.size() != static_cast<std::size_t>(model.Parameters.Count)) std::abort();
  } catch (const vfoot::ConfigError& e) {
    if (e.kind != vfoot::ConfigError::Kind::BadContent) std::abort();  // texts always open
  }
  return 0;
}
