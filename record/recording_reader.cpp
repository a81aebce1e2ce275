/*
 * Turns a recording file into a Recording. The plain file header is checked first, then Expand
 * decodes the rest, and Parser walks the expanded bytes record by record, filling the Recording in
 * place. The order of records is part of the format: the header first, a keyframe before any
 * ticks, ticks without gaps, nothing after the end record. Parsing stops at the first bad record
 * and keeps what came before it; FromExpanded then decides whether that is a usable recording with
 * Damage set or a RecordError.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "config/regular_file.h"
#include "record/bytes.h"
#include "record/checksum.h"
#include "record/expand.h"
#include "record/format.h"
#include "record/recording.h"
#include "record/world_bytes.h"
#include "sim/state_hash.h"

namespace vfoot::record {

namespace {

// The ball and up to 1000 robots. Count multiplies the size of every batch in Commands, so it is
// bounded before any batch is read.
constexpr int32_t MaxBodies = 1001;

// The kind a recording names, by its name as the runner's reports write it.
std::optional<std::size_t> FaultKindNamed(std::string_view name) {
  for (int k = 0; k < FaultKindCount; ++k) {
    if (name == FaultKindName(static_cast<FaultKind>(k))) return static_cast<std::size_t>(k);
  }
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(Recording& r) : r_(r) {}

  // Reads records until the data ends or one is bad; returns why it stopped
  // early, or an empty string.
  std::string ParseAll(std::string_view data) {
    std::size_t at = 0;
    while (at < data.size()) {
      // FromExpanded recognises both cut-short messages by how they begin, so their wording must
      // stay in step with its test.
      if (data.size() - at < RecordFrameBytes) return At(at, "a record is cut short");
      ByteReader frame(data.substr(at));
      const auto type = frame.Get<uint8_t>();
      const auto length = frame.Get<uint32_t>();
      // The test above keeps this subtraction from wrapping below zero. With 20 bytes left there
      // is room for a payload of 7, so a length of 8 is refused.
      if (length > data.size() - at - RecordFrameBytes) return At(at, "a record is cut short");
      const std::string_view payload = frame.Bytes(length);
      const auto stored = frame.Get<uint64_t>();
      // The sum covers the type, the length and the payload (5 + length bytes) and is checked
      // before any of the payload is interpreted.
      if (RecordChecksum(r_.Version, data.data() + at, 5 + length) != stored) {
        return At(at, "a record's checksum does not match");
      }
      if (r_.Complete) return At(at, "records follow the end record");
      if (const std::string problem = Take(static_cast<RecordType>(type), payload); !problem.empty()) {
        return At(at, problem);
      }
      // Advanced only once a record has been taken, so the offset in a message is where the bad
      // record starts.
      at += RecordFrameBytes + length;
    }
    return {};
  }

 private:
  std::string At(std::size_t offset, const std::string& what) const {
    return what + " at byte " + std::to_string(offset) + " of the expanded data (after tick " +
           std::to_string(r_.Ticks) + ")";
  }

  std::string Take(RecordType type, std::string_view payload) {
    ByteReader in(payload);
    // The later cases rely on r_.Count, which only the header sets.
    if (!header_ && type != RecordType::Header) return "the first record is not the header";
    switch (type) {
      case RecordType::Header: {
        if (header_) return "a second header";
        r_.Count = in.Get<int32_t>();
        r_.Seed = in.Get<int32_t>();
        r_.ArgCfg = in.Text();
        r_.Team1Cfg = in.Text();
        r_.Team2Cfg = in.Text();
        for (RecordedLibrary& library : r_.Libraries) {
          library.Name = in.Text();
          library.Sha256 = in.Text();
        }
        // One check serves all the reads above, since a failed reader stays failed and yields
        // zeros. Left-over bytes are refused as well.
        if (in.Failed() || in.Left() != 0) return "a malformed header";
        if (r_.Count < 1 || r_.Count > MaxBodies) return "a header with " + std::to_string(r_.Count) + " bodies";
        header_ = true;
        return {};
      }
      case RecordType::Ticks: {
        if (r_.Keyframes.empty()) return "ticks before the first keyframe";
        const auto first = in.Get<int64_t>();
        const auto n = in.Get<uint32_t>();
        const auto robots = in.Get<uint32_t>();
        // `first` must follow directly on the ticks already read, so a missing or repeated batch
        // is refused. The exact size test means that the column reads below cannot fall short: 20
        // ticks of 10 robots need 20 * (10 * 21 + 8) = 4360 bytes.
        if (in.Failed() || first != r_.Ticks + 1 || robots != static_cast<uint32_t>(r_.Count - 1) ||
            n > 1u << 16 || in.Left() != static_cast<std::size_t>(n) * (robots * (8 + 8 + 5) + 8)) {
          return "a malformed batch of ticks";
        }
        const std::size_t cells = static_cast<std::size_t>(n) * robots;
        // The columns in the order Recorder::FlushBatch appends them: turns, accels, labels,
        // digests.
        const std::string_view turns = in.Bytes(cells * 8), accels = in.Bytes(cells * 8),
                               labels = in.Bytes(cells * 5), digests = in.Bytes(std::size_t{n} * 8);
        ByteReader turnIn(turns), accelIn(accels), digestIn(digests);
        const std::size_t base = r_.Commands.size();
        r_.Commands.resize(base + static_cast<std::size_t>(n) * static_cast<std::size_t>(r_.Count));
        for (std::size_t t = 0; t < n; ++t) {
          // Commands has a row of Count entries per tick, while the columns hold only the robots;
          // hence robot i goes to entry i + 1 and entry 0 is left as resize made it.
          RobotCommand* tick = r_.Commands.data() + base + t * static_cast<std::size_t>(r_.Count);
          for (std::size_t i = 0; i < robots; ++i) {
            RobotCommand& c = tick[i + 1];
            c.Turn = turnIn.Get<double>();
            c.Accel = accelIn.Get<double>();
            std::memcpy(c.Label, labels.data() + (t * robots + i) * 5, 5);
          }
          r_.Digests.push_back(digestIn.Get<uint64_t>());
        }
        // The match replaces a non-finite command by 0.0 before stepping.
        for (std::size_t c = base; c < r_.Commands.size(); ++c) {
          if (!std::isfinite(r_.Commands[c].Turn) || !std::isfinite(r_.Commands[c].Accel)) {
            // Takes the whole batch back. Ticks has not moved yet, so it still gives the old
            // length of Digests, and both arrays again match the ticks counted.
            r_.Commands.resize(base);
            r_.Digests.resize(static_cast<std::size_t>(r_.Ticks));
            return "a batch with a non-finite command";
          }
        }
        // From here on Commands holds Ticks * Count entries and Digests holds Ticks, which
        // TickCommands depends on.
        r_.Ticks += n;
        return {};
      }
      case RecordType::Keyframe: {
        // The last 8 bytes are the hash and the first 4 the body count; the hash covers what lies
        // between. For a payload of 100 bytes that is the 88 bytes from 4 to 91. This test also
        // keeps the subtractions of 8 from wrapping.
        if (payload.size() < 8) return "a malformed keyframe";
        auto world = ParseWorld(payload.substr(0, payload.size() - 8), r_.Count, r_.Version);
        ByteReader hashIn(payload.substr(payload.size() - 8));
        const auto hash = hashIn.Get<uint64_t>();
        // Since ticks are refused before the first keyframe, matching r_.Ticks also forces that
        // keyframe to be at tick 0.
        if (!world || (world->Parameters && world->Parameters->Count != r_.Count) || world->State.Tick != r_.Ticks) {
          return "a malformed keyframe";
        }
        // The hash of the fields as written, whatever the fields no state holds any more held.
        if (KeyframeHash(r_.Version, payload.substr(4, payload.size() - 12)) != hash) {
          return "a keyframe whose state does not match its hash";
        }
        r_.Keyframes.push_back({std::move(world->State), world->Parameters, hash});
        return {};
      }
      case RecordType::Reset: {
        const auto tick = in.Get<int64_t>();
        // A reset applies after the ticks read so far, so Resets never descends; two resets after
        // the same tick are both kept.
        if (in.Failed() || in.Left() != 0 || tick != r_.Ticks) return "a malformed reset";
        r_.Resets.push_back(tick);
        return {};
      }
      case RecordType::Agents: {
        // Filled locally and stored only when the whole record has parsed, so a malformed one
        // leaves r_.Faults as it was.
        std::array<TeamFaults, 2> faults;
        for (TeamFaults& team : faults) {
          const auto kinds = in.Get<uint32_t>();
          if (in.Failed() || kinds > 1000) return "a malformed agents record";
          for (uint32_t k = 0; k < kinds; ++k) {
            // All four fields are read even for an unknown kind, so that the next entry starts at
            // the right byte.
            const std::string kind = in.Text();
            const auto count = in.Get<int64_t>();
            const auto tick = in.Get<int64_t>();
            const auto robot = in.Get<int32_t>();
            if (in.Failed() || count < 0) return "a malformed agents record";
            // A kind this program does not know is left out.
            if (const auto known = FaultKindNamed(kind)) {
              team.Count[*known] = count;
              team.First[*known] = {tick, robot};
            }
          }
        }
        if (in.Left() != 0) return "a malformed agents record";
        r_.Faults = faults;
        return {};
      }
      case RecordType::End: {
        const auto ticks = in.Get<int64_t>();
        r_.FinalHash = in.Get<uint64_t>();
        // The tick count must agree with the batches read, so an end record cannot hide a missing
        // batch.
        if (in.Failed() || in.Left() != 0 || ticks != r_.Ticks) return "a malformed end record";
        r_.Complete = true;
        return {};
      }
    }
    // Each case above returns, so only a type without a case gets here. Its length is known, but
    // it ends the parsing instead of being skipped.
    return "a record of unknown type " + std::to_string(static_cast<int>(type));
  }

  Recording& r_;
  bool header_ = false;
};

// The 16-byte file header: refused unless it is a recording of a version
// this program reads, with its reserved field 0. Returns the version.
uint32_t CheckFileHeader(std::string_view head, const std::string& name) {
  // The size is tested here for both callers; a file shorter than 16 bytes gets the same message
  // as one with the wrong magic.
  if (head.size() < FileHeaderBytes || head.substr(0, sizeof Magic) != std::string_view(Magic, sizeof Magic)) {
    throw RecordError(name + ": not a vfoot match recording");
  }
  ByteReader in(head.substr(sizeof Magic));
  const auto version = in.Get<uint32_t>();
  const auto reserved = in.Get<uint32_t>();
  if (version < OldestFormatVersion || version > FormatVersion) {
    throw RecordError(name + ": recording format version " + std::to_string(version) +
                      (version > FormatVersion ? " is newer than" : " is unknown to") +
                      " this program, which reads versions " + std::to_string(OldestFormatVersion) + " to " +
                      std::to_string(FormatVersion));
  }
  if (reserved != 0) {
    throw RecordError(name + ": damaged recording: the reserved field of its file header (bytes 12 to 15) is " +
                      std::to_string(reserved) + ", not 0");
  }
  return version;
}

Recording FromExpanded(const Expanded& expanded, uint32_t version, const std::string& name) {
  Recording r;
  r.Version = version;
  std::string problem = Parser(r).ParseAll(expanded.Bytes);
  // A cut-short record at the end is the truncation the decoder saw too.
  if (!expanded.Problem.empty() && (problem.empty() || problem.starts_with("a record is cut short"))) {
    problem = expanded.Problem;
  }
  // The data stopped exactly between two records: nothing is malformed, but the end record never
  // came.
  if (problem.empty() && !r.Complete) problem = FileEndsEarly;
  if (r.Keyframes.empty()) throw RecordError(name + ": unusable recording: " + (problem.empty() ? "no keyframe" : problem));
  if (!problem.empty()) {
    // The end record may have been read before the trouble, for instance when bytes follow the
    // compressed data, so Complete is taken back.
    r.Complete = false;
    r.Damage = name + ": " + problem;
  }
  return r;
}

}  // namespace

Recording ParseRecording(std::string_view file, const std::string& name) {
  const uint32_t version = CheckFileHeader(file.substr(0, std::min(file.size(), FileHeaderBytes)), name);
  // CheckFileHeader has thrown for anything shorter than the header, so this substr stays in
  // range.
  std::string_view rest = file.substr(FileHeaderBytes);
  return FromExpanded(Expand([&rest](char* into, std::size_t size) {
                        const std::size_t n = std::min(size, rest.size());
                        std::memcpy(into, rest.data(), n);
                        // `rest` is captured by reference and shrinks with each call; once it is
                        // empty the source returns 0, which Expand takes as the end.
                        rest.remove_prefix(n);
                        return n;
                      }),
                      version, name);
}

Recording ReadRecording(const std::filesystem::path& path) {
  const std::string name = path.string();
  RegularFile file(path);
  // Asked before IsOpen, so that an irregular file is refused with its own reason.
  if (file.Irregular()) throw RecordError(name + ": " + file.Problem());
  if (!file.IsOpen()) throw RecordError(name + ": cannot open the recording");
  // Serves the header first and then Expand, which therefore carries on from byte 16. A read error
  // leaves as a RecordError, also from inside Expand.
  const auto read = [&file, &name](char* into, std::size_t size) {
    const auto n = file.Read(into, size);
    if (!n) throw RecordError(name + ": cannot read the recording: " + file.Problem());
    return *n;
  };
  char head[FileHeaderBytes];
  // The view is only as long as what was read, so a short file is refused without looking at unset
  // bytes of `head`.
  const uint32_t version = CheckFileHeader(std::string_view(head, read(head, sizeof head)), name);
  return FromExpanded(Expand(read), version, name);
}

}  // namespace vfoot::record
