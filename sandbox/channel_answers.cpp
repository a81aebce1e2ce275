/*
 * Copies a batch's finished answers from the shared channel into the caller's own memory.
 * CompletedCalls gives the number of finished calls, and TakeAnswers passes that many slots
 * through Checked.
 */
#include "sandbox/channel_answers.h"

#include <cmath>
#include <cstring>

namespace vfoot::sandbox {
namespace {

AgentAnswer Checked(const AnswerSlot& slot) {
  AgentAnswer answer;
  // Copied once and then tested, because the host can still change the slot between a test and a
  // use.
  const double turn = slot.Turn, accel = slot.Accel;
  const uint8_t faulted = slot.Faulted, fault = slot.Fault;
  if (faulted != 0) {
    answer.Faulted = true;
    answer.Fault = fault < FaultKindCount ? static_cast<FaultKind>(fault) : FaultKind::Exception;
  } else if (!std::isfinite(turn) || !std::isfinite(accel)) {
    answer.Faulted = true;
    answer.Fault = FaultKind::NonFinite;
  } else {
    answer.Turn = turn;
    answer.Accel = accel;
  }
  return answer;
}

}  // namespace

int32_t CompletedCalls(uint32_t before, uint32_t now, uint32_t wanted) {
  // Unsigned subtraction survives the counter's wrap: before 4294967295 and now 1 give 2.
  const uint32_t done = now - before;
  return static_cast<int32_t>(done < wanted ? done : wanted);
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
