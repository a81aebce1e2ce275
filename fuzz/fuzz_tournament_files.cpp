// The readers of a tournament's files and of the runner's output: a result
// line, a plan, a runner's JSON and the name of a file left in OUTDIR must be
// refused or read, never crash; a result read back writes the same line
// again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tournament/match_result.h"
#include "tournament/plan.h"
#include "tournament/stale_files.h"

using namespace vfoot::tournament;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto result = ParseResultLine(text)) {
    const std::string line = ResultLine(*result);
    const auto again = ParseResultLine(line);
    if (!again || ResultLine(*again) != line) std::abort();
  }
  try {
    const Plan plan = PlanFromJson(text);
    if (PlanToJson(PlanFromJson(PlanToJson(plan).dump())) != PlanToJson(plan)) std::abort();
  } catch (const TournamentError&) {
  }
  Settings settings;
  settings.SeedsPerPair = 1;
  const Plan two = MakePlan({{"a", "/a", "", true, true}, {"b", "/b", "", true, true}}, settings);
  std::string why;
  if (const auto result = ResultFromRunner(two, two.Matches[0], text, why)) {
    if (!ParseResultLine(ResultLine(*result))) std::abort();
  }
  if (ProcessOfTemporary(text) < 0) std::abort();
  return 0;
}
