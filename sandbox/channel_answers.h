// Reading a batch's results out of a host's channel. The host runs foreign
// code that may have written anything anywhere in the channel, so nothing
// read here is believed beyond what the simulator could have got from an
// agent called in its own process: commands, a fault kind, its robots' labels.
#pragma once

#include <cstdint>

#include "agents/team_agent.h"
#include "protocol/snapshot.h"
#include "sandbox/channel.h"

namespace vfoot::sandbox {

// How many of a batch's `wanted` calls are done, from the host's counter
// before the batch and now (never more than wanted; none when it went back).
int32_t CompletedCalls(uint32_t before, uint32_t now, uint32_t wanted);

// The answers of robots from .. from + completed - 1 into answers[0 ..],
// each checked (a command that is not finite is a non_finite fault; of the
// faults the host reports only a processor fault is taken as such, any
// other is an exception); their labels into `view`; the kept block
// into `kept` when `keep` is among them. `view` and `kept` hold as many
// bodies as the layout, and from + completed is at most their count.
void TakeAnswers(void* channel, const ChannelLayout& layout, int32_t from, int32_t completed, int32_t keep,
                 WorldSnapshot& view, WorldSnapshot& kept, AgentAnswer* answers);

}  // namespace vfoot::sandbox
