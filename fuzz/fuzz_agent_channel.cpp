// The results of one batch read out of an agent host's channel whose every
// byte the host (foreign code) wrote: answer slots, the kept block, the call
// counter. Whatever it holds, every answer is either finite commands or a
// fault of a known kind, and no read or write leaves the channel or the
// simulator's blocks (AddressSanitizer).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "protocol/snapshot.h"
#include "sandbox/channel.h"
#include "sandbox/channel_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vfoot;
  FuzzedDataProvider input(data, size);
  const int32_t perTeam = input.ConsumeIntegralInRange<int32_t>(1, 11);
  const int32_t count = 2 * perTeam + 1;
  const sandbox::ChannelLayout layout(count);
  std::vector<unsigned char> channel(layout.Total);
  const std::vector<uint8_t> written = input.ConsumeBytes<uint8_t>(layout.Total);
  std::copy(written.begin(), written.end(), channel.begin());

  // One team's batch, started anywhere in its range, as after a restart.
  const int32_t first = input.ConsumeBool() ? 1 : perTeam + 1;
  const int32_t last = first + perTeam - 1;
  const int32_t from = input.ConsumeIntegralInRange<int32_t>(first, last);
  const int32_t keep = input.ConsumeIntegralInRange<int32_t>(-1, count);
  const auto wanted = static_cast<uint32_t>(last - from + 1);
  const int32_t completed =
      sandbox::CompletedCalls(input.ConsumeIntegral<uint32_t>(), input.ConsumeIntegral<uint32_t>(), wanted);
  if (completed < 0 || completed > static_cast<int32_t>(wanted)) std::abort();

  WorldSnapshot view(count), kept(count);
  std::vector<AgentAnswer> answers(static_cast<size_t>(perTeam));
  sandbox::TakeAnswers(channel.data(), layout, from, completed, keep, view, kept, answers.data());
  for (int32_t i = 0; i < completed; ++i) {
    const AgentAnswer& a = answers[static_cast<size_t>(i)];
    if (a.Fault ? static_cast<int>(*a.Fault) >= FaultKindCount
                  : !std::isfinite(a.Turn) || !std::isfinite(a.Accel)) {
      std::abort();
    }
  }
  return 0;
}
