// Which processors the tournament may use, and how matches are spread over
// them.
#pragma once

#include <cstdint>
#include <vector>

namespace vfoot::tournament {

// The processors this process may run on (its affinity mask), in order;
// never empty.
std::vector<int32_t> UsableCpus();

// Whether matches played `jobs` at a time on `cores` processors should
// sleep-wait and keep each to one processor. A sandboxed match is three
// processes (runner and two agent hosts) that take turns; busy-waiting they
// keep about three processors busy, so beyond two thirds of the processors
// they crowd each other out. Sleeping, a match's turns are context switches,
// cheapest when all three processes share one processor: measured on 15
// cores (4000-tick matches), 15 jobs busy-waiting play 13 to 27 matches/s,
// sleeping 41 to 48 unpinned and 66 to 84 each kept to one processor. The
// same placement helps agents called in-process a little (about 10 %).
bool ManyMatchesPerCore(int32_t jobs, int32_t cores);

}  // namespace vfoot::tournament
