/*
 * Lists the permitted processors and weighs the number of parallel jobs against them.
 */
#include "tournament/cores.h"

#include <sched.h>

namespace vfoot::tournament {

std::vector<int32_t> UsableCpus() {
  std::vector<int32_t> cpus;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int32_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    }
  }
  if (cpus.empty()) cpus.push_back(0);
  return cpus;
}

bool ManyMatchesPerCore(int32_t jobs, int32_t cores) {
  // Doubled in 64 bits to avoid overflow; on 15 cores, 7 jobs give 14 and 8 give 16.
  return static_cast<int64_t>(jobs) * 2 > static_cast<int64_t>(cores > 0 ? cores : 1);
}

}  // namespace vfoot::tournament
