/*
 * Names and tallies faults, using the FaultKind value itself as the array index.
 */
#include "agents/team_faults.h"

namespace vfoot {

const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::Exception: return "exception";
    case FaultKind::ProcessorFault: return "processor_fault";
    case FaultKind::NonFinite: return "non_finite";
    case FaultKind::TimeLimit: return "time_limit";
    case FaultKind::HostDied: return "host_died";
    case FaultKind::Budget: return "budget";
    case FaultKind::Malformed: return "malformed";
    case FaultKind::WrongTick: return "wrong_tick";
    case FaultKind::Flood: return "flood";
  }
  return "unknown";
}

void TeamFaults::Note(FaultKind kind, int64_t tick, int32_t robot) {
  const auto k = static_cast<std::size_t>(kind);
  // A value past the last kind is dropped, so Total() never includes it.
  if (k >= Count.size()) return;
  // The old count is tested: faults at ticks 7 and 9 give Count 2 but leave First at 7.
  if (Count[k]++ == 0) First[k] = {tick, robot};
}

int64_t TeamFaults::Total() const {
  int64_t total = 0;
  for (int64_t c : Count) total += c;
  return total;
}

}  // namespace vfoot
