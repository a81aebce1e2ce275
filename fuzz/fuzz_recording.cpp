// The recording reader on hostile bytes, in every format version it reads.
// The first input byte chooses the form: 0, the rest is a whole file as it
// is; 2 (or any other), the rest is a sequence of records (type, length,
// payload) that get their checksums, a keyframe its state hash, and the
// zstd compression here as version 2 has them; 1, the same as version 1 has
// them: so that mutations reach the record parsing instead of stopping at a
// checksum. A short recording that reads is then rebuilt, seeked, checked
// tick by tick against its digests and verified. AddressSanitizer reports
// any read out of bounds; a broken invariant of an accepted recording aborts.
#include <zstd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "record/bytes.h"
#include "record/format.h"
#include "config/config_error.h"
#include "record/recording.h"
#include "record/replay.h"

namespace {

using namespace vfoot::record;

std::string FileFromRecords(std::string_view input, uint32_t version) {
  std::string records;
  ByteReader in(input);
  while (in.Left() >= 5) {
    const auto type = in.Get<uint8_t>();
    const auto length = in.Get<uint32_t>();
    AppendUnsealed(records, static_cast<RecordType>(type), in.Bytes(std::min<std::size_t>(length, in.Left())));
  }
  SealRecords(records.data(), records.size(), version);
  std::string file(Magic, sizeof Magic);
  Put(file, version);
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
  const std::string file = data[0] == 0 ? std::string(rest) : FileFromRecords(rest, data[0] == 1 ? 1 : FormatVersion);
  try {
    Recording r = ParseRecording(file, "fuzz.vfr");
    Check(r);
    // A short one is rebuilt and replayed too: seeking and checking step
    // the match on whatever commands and keyframes it holds.
    if (r.Ticks <= 2000) {
      const int64_t ticks = r.Ticks;
      Replay replay(std::move(r));
      // A seek checks every tick up to it, and never shows one past trust.
      const vfoot::World& far = replay.Seek(ticks);
      if (far.Tick != replay.LastTick() || replay.LastTick() > ticks) std::abort();
      const int64_t last = replay.LastVerifiedTick();
      if (last > ticks || replay.Seek(last / 2).Tick != last / 2) std::abort();
      if (replay.StateDigests(last).size() != static_cast<std::size_t>(last)) std::abort();
      replay.Goals();
      replay.Verify();
    }
  } catch (const RecordError&) {
  } catch (const vfoot::ConfigError&) {
  }
  return 0;
}
