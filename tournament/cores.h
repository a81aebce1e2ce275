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
// keep about three processors busy, and once there are well over one and a
// half of them per processor they crowd each other out. Sleeping, a match's
// turns are context switches, cheapest when all three processes share one
// processor. Measured on 15 cores (4000-tick matches, matches/s
// busy-waiting against sleeping on one processor each): 7 jobs 56-63
// against 45-47, 8 jobs 61-62 against 59-60, 9 jobs 27-29 against 45-61,
// 10 jobs 19-23 against 70-72. So more jobs than half the processors
// sleep. The same placement helps agents called in-process a little
// (about 10 %).
bool ManyMatchesPerCore(int32_t jobs, int32_t cores);

}  // namespace vfoot::tournament
