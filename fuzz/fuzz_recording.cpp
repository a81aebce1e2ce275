// The recording reader on hostile bytes. The first input byte chooses the
// form: 0, the rest is a whole file as it is; otherwise the rest is a
// sequence of records (type, length, payload) that get their checksums and
// the zstd compression here, so that mutations reach the record parsing
// instead of stopping at a checksum. A short recording that reads is then
// rebuilt, seeked and checked. AddressSanitizer reports any read out of
// bounds; a broken invariant of a recording that was accepted aborts.
#include <zstd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "record/bytes.h"
#include "record/format.h"
#include "config/config_error.h"
#include "record/recording.h"
#include "record/replay.h"

namespace {

using namespace vfoot::record;

std::string FileFromRecords(std::string_view input) {
  std::string records;
  ByteReader in(input);
  while (in.Left() >= 5) {
    const auto type = in.Get<uint8_t>();
    const auto length = in.Get<uint32_t>();
    const std::string_view payload = in.Bytes(std::min<std::size_t>(length, in.Left()));
    AppendRecord(records, static_cast<RecordType>(type), payload);
  }
  std::string file(Magic, sizeof Magic);
  Put(file, FormatVersion);
  Put(file, uint32_t{0});
  std::string compressed(ZSTD_compressBound(records.size()), '\0');
  const size_t size = ZSTD_compress(compressed.data(), compressed.size(), records.data(), records.size(), 1);
  if (ZSTD_isError(size)) std::abort();
  file.append(compressed.data(), size);
  return file;
}

void Check(const Recording& r) {
  const auto count = static_cast<std::size_t>(r.Count);
  if (r.Count < 1 || r.Commands.size() != static_cast<std::size_t>(r.Ticks) * count) std::abort();
  if (r.Digests.size() != static_cast<std::size_t>(r.Ticks) || r.Keyframes.empty()) std::abort();
  int64_t previous = -1;
  for (const Keyframe& key : r.Keyframes) {
    if (key.State.Tick <= previous || key.State.Tick > r.Ticks || key.State.Bodies.size() != count) std::abort();
    previous = key.State.Tick;
  }
  if (r.LastTick() > r.Ticks || (!r.Complete && r.Damage.empty())) std::abort();
  if (r.Ticks > 0) (void)r.TickCommands(r.Ticks)[count - 1].Label[4];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file = data[0] == 0 ? std::string(rest) : FileFromRecords(rest);
  try {
    Recording r = ParseRecording(file, "fuzz.vfr");
    Check(r);
    // A short one is rebuilt and replayed too: seeking and checking step
    // the match on whatever commands and keyframes it holds.
    if (r.Ticks <= 2000) {
      Replay replay(std::move(r));
      const vfoot::World& middle = replay.Seek(replay.LastTick() / 2);
      if (middle.Tick != replay.LastTick() / 2) std::abort();
      replay.Goals();
      replay.Verify();
    }
  } catch (const RecordError&) {
  } catch (const vfoot::ConfigError&) {
  }
  return 0;
}
