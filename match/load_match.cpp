/*
 * Builds a match from a folder: reads the model, settles the seed, makes the kickoff state and
 * hands both to a Match.
 */
#include <chrono>
#include <memory>

#include "config/parse_match.h"
#include "match/match.h"

namespace vfoot {

namespace {

// Taken during static initialisation, i.e. as the process starts.
const std::chrono::steady_clock::time_point ProcessStart = std::chrono::steady_clock::now();

// The cast wraps after 2^32 ms, about 49.7 days.
uint32_t MillisecondsSinceStart() {
  const auto elapsed = std::chrono::steady_clock::now() - ProcessStart;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

std::unique_ptr<Match> LoadMatch(const std::filesystem::path& dir, const LoadOptions& options) {
  MatchModel model = ReadMatchFolder(dir, options.Warnings);
  // A Seed option of 0 also replaces the file's, and so leads to the fallback below.
  const int32_t seed = options.Seed.value_or(model.Parameters.Seed);
  const uint32_t used =
      seed != 0 ? static_cast<uint32_t>(seed) : options.SeedForZero.value_or(MillisecondsSinceStart());
  // Needs the model before the next statement moves it away.
  World kickoff = Kickoff(model, used);
  return std::make_unique<Match>(std::move(model), std::move(kickoff), static_cast<int32_t>(used));
}

}  // namespace vfoot
