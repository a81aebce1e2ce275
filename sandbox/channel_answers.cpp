#include "sandbox/channel_answers.h"

#include <cmath>
#include <cstring>

namespace vfoot::sandbox {
namespace {

AgentAnswer Checked(const AnswerSlot& slot) {
  AgentAnswer answer;
  const double turn = slot.Turn, accel = slot.Accel;
  const uint8_t faulted = slot.Faulted, fault = slot.Fault;
  if (faulted != 0) {
    // Only what the host alone can know is taken from it (an exception, a
    // processor fault, a Python answer of the wrong shape): the rest (time,
    // budget, the host's end, what the commands are) we judge ourselves.
    answer.Fault = fault == static_cast<uint8_t>(FaultKind::ProcessorFault) ? FaultKind::ProcessorFault
                   : fault == static_cast<uint8_t>(FaultKind::Malformed)    ? FaultKind::Malformed
                                                                             : FaultKind::Exception;
  } else if (!std::isfinite(turn) || !std::isfinite(accel)) {
    answer.Fault = FaultKind::NonFinite;
  } else {
    answer.Turn = turn;
    answer.Accel = accel;
  }
  return answer;
}

}  // namespace

int32_t CompletedCalls(uint32_t before, uint32_t now, uint32_t wanted) {
  // A counter gone back (the host wrote it) finished nothing.
  const auto done = static_cast<int32_t>(now - before);
  if (done <= 0) return 0;
  return static_cast<uint32_t>(done) < wanted ? done : static_cast<int32_t>(wanted);
}

void TakeAnswers(void* channel, const ChannelLayout& layout, int32_t from, int32_t completed, int32_t keep,
                 WorldSnapshot& view, WorldSnapshot& kept, AgentAnswer* answers) {
  const AnswerSlot* slots = Slots(channel, layout);
  for (int32_t i = from; i < from + completed; ++i) {
    // Slots go by robot number, answers from zero: with from 4, robot 6 fills answers[2].
    answers[i - from] = Checked(slots[i]);
    std::memcpy(view.Label(i), slots[i].Label, LabelBytes);
    if (i == keep) std::memcpy(kept.Data(), KeptBytes(channel, layout), layout.BlockBytes);
  }
}

}  // namespace vfoot::sandbox
