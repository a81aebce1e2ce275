/*
 * Turns a match being played into framed records and hands them to a writer process. Ticks collect
 * in column arrays until FlushBatch makes one record of them; keyframes and resets flush first, so
 * that records stand in tick order, which the reader insists on. Records gather in record_ until
 * Emit submits them. Both constructors call Open before anything else, since it sizes the arrays
 * and starts the writer. Close ends the recording by dropping writer_, after which Tick, Reset and
 * Close do nothing.
 */
#include "record/recorder.h"

#include <algorithm>
#include <cstring>

#include "config/find_file.h"
#include "config/match_file_names.h"
#include "config/regular_file.h"
#include "digest/sha256.h"
#include "output/output_file.h"
#include "record/bytes.h"
#include "record/checksum.h"
#include "record/format.h"
#include "record/writer_process.h"
#include "record/world_bytes.h"
#include "sim/state_hash.h"

namespace vfoot::record {

namespace {

// A file that yields no text is recorded as an empty one; the recording still starts.
std::string FileText(const std::filesystem::path& dir, const std::string& name) {
  return ReadRegularFile(FileIn(dir, name)).value_or("");
}

// The parser's Header case reads these fields back in this order and refuses left-over bytes, so
// the two must change together.
std::string HeaderPayload(int32_t count, int32_t seed, const std::string& arg, const std::string& team1,
                          const std::string& team2, const std::array<RecordedLibrary, 2>& libraries) {
  std::string out;
  Put(out, count);
  Put(out, seed);
  PutText(out, arg);
  PutText(out, team1);
  PutText(out, team2);
  for (const RecordedLibrary& library : libraries) {
    PutText(out, library.Name);
    PutText(out, library.Sha256);
  }
  return out;
}

}  // namespace

RecordedLibrary DescribeLibrary(const std::filesystem::path& path) {
  if (path.empty()) return {};
  // No digest for a file that cannot be read or is no regular one.
  return {path.filename().string(), digest::FileSha256(path).value_or("")};
}

std::array<RecordedLibrary, 2> RecordedAgents(const AgentTable& table, const std::array<std::string, 2>& digests) {
  std::array<RecordedLibrary, 2> libraries;
  for (std::size_t t = 0; t < 2; ++t) {
    const std::filesystem::path& path = table.Teams[t].Path;
    if (!path.empty()) libraries[t] = {path.filename().string(), digests[t]};
  }
  return libraries;
}

Recorder::Recorder(const std::filesystem::path& file, const std::filesystem::path& dir, const Match& match,
                   const std::array<RecordedLibrary, 2>& libraries) {
  const int32_t count = match.Model.Parameters.Count;
  Open(file, count, HeaderPayload(count, match.SeedUsed, FileText(dir, RulesFileName), FileText(dir, Team1FileName),
                                  FileText(dir, Team2FileName), libraries));
  // The reader accepts no ticks before a keyframe, so the starting state goes out at once, behind
  // the header.
  Keyframe(match.World);
  Emit();
}

Recorder::Recorder(const std::filesystem::path& file, const Recording& source, const std::vector<uint64_t>& digests,
                   int64_t tick, const Match& match, const std::array<RecordedLibrary, 2>& libraries) {
  Open(file, source.Count, HeaderPayload(source.Count, source.Seed, source.ArgCfg, source.Team1Cfg, source.Team2Cfg, libraries));
  std::size_t reset = 0, key = 0;
  // Copies the source's history tick by tick, a keyframe ahead of a reset at the same tick. Those
  // at `tick` itself are passed over, because the keyframe of match.World below stands for that
  // moment. Played on from tick 30 with no reset before it, the batches are 1 to 20 and 21 to 30,
  // and then comes keyframe 30.
  for (int64_t t = 0; t <= tick; ++t) {
    if (t > 0) AppendTick(source.TickCommands(t), digests[static_cast<std::size_t>(t - 1)]);
    for (; key < source.Keyframes.size() && source.Keyframes[key].State.Tick <= t; ++key) {
      const record::Keyframe& kept = source.Keyframes[key];
      if (kept.State.Tick == t && t < tick) Keyframe(kept.State);
    }
    for (; reset < source.Resets.size() && source.Resets[reset] <= t; ++reset) {
      if (source.Resets[reset] == t && t < tick) ResetRecord(t);
    }
  }
  Keyframe(match.World);
  Emit();
}

void Recorder::Open(const std::filesystem::path& file, int32_t count, const std::string& header) {
  name_ = file.string();
  robots_ = count - 1;
  const std::size_t cells = static_cast<std::size_t>(BatchTicks) * static_cast<std::size_t>(robots_);
  turns_.resize(cells);
  accels_.resize(cells);
  labels_.resize(cells * 5);
  digests_.resize(BatchTicks);
  // A full batch takes 21 bytes per cell (8 + 8 + 5), 8 per tick for the digest and 16 for its
  // leading fields, which the 64 covers. With 10 robots that is 200 cells: 4200 + 160 + 64 = 4424
  // reserved, 4376 used.
  payload_.reserve(cells * 21 + BatchTicks * 8 + 64);
  record_.reserve(payload_.capacity() + 64);

  if (const auto problem = output::OutputProblem(file)) {
    throw RecordError(name_ + ": cannot create the recording: " + *problem);
  }
  std::unique_ptr<output::PendingFile> pending;
  try {
    pending = std::make_unique<output::PendingFile>(file);
    std::string head(Magic, sizeof Magic);
    Put(head, FormatVersion);
    Put(head, uint32_t{0});
    pending->Write(head);
  } catch (const output::OutputError& e) {
    throw RecordError(name_ + ": cannot create the recording: " + e.what());
  }
  // A World of the same body count is serialised just to learn how large a keyframe is; the 8
  // added below is its hash.
  std::string keyframe;
  AppendWorld(keyframe, World(count));
  const std::size_t largest = std::max({header.size(), keyframe.size() + 8, payload_.capacity()}) + RecordFrameBytes;
  writer_ = std::make_unique<WriterProcess>(*pending, largest, name_);
  AppendUnsealed(record_, RecordType::Header, header);
}

Recorder::~Recorder() { Close(nullptr); }

void Recorder::Tick(const Match& match) {
  if (!writer_) return;
  AppendTick(match.Commands.data(), TickDigest(FormatVersion, match.World));
  // The tick must go in before its keyframe: the reader refuses a keyframe whose tick differs from
  // the number of ticks read so far.
  if (match.World.Tick % KeyframeTicks == 0) Keyframe(match.World);
  // An empty batch at this point means one was just flushed, either full or cut by a keyframe.
  // After a reset at tick 7 the batches run 8 to 27 and so on up to 68 to 87; then the keyframe at
  // 100 cuts the next to 88 to 100.
  if (match.World.State.Half >= 3) {
    Close(&match);
  } else if (batchSize_ == 0) {
    Emit();
  }
}

void Recorder::AppendTick(const RobotCommand* commands, uint64_t digest) {
  // Each tick fills one row of robots_ cells, so with 10 robots the third tick of a batch starts
  // at cell 20. Entry 0 of `commands` is the ball's and is not recorded.
  const std::size_t base = static_cast<std::size_t>(batchSize_) * static_cast<std::size_t>(robots_);
  for (int32_t i = 0; i < robots_; ++i) {
    const RobotCommand& c = commands[i + 1];
    turns_[base + i] = c.Turn;
    accels_[base + i] = c.Accel;
    std::memcpy(&labels_[(base + i) * 5], c.Label, 5);
  }
  digests_[static_cast<std::size_t>(batchSize_)] = digest;
  ++ticks_;
  if (++batchSize_ == BatchTicks) FlushBatch();
}

void Recorder::FlushBatch() {
  // With nothing gathered no record is made, so callers may flush at any time.
  if (batchSize_ == 0) return;
  const std::size_t cells = static_cast<std::size_t>(batchSize_) * static_cast<std::size_t>(robots_);
  payload_.clear();
  Put(payload_, batchFirst_);
  Put(payload_, static_cast<uint32_t>(batchSize_));
  Put(payload_, static_cast<uint32_t>(robots_));
  // Column by column: like values side by side compress better.
  payload_.append(reinterpret_cast<const char*>(turns_.data()), cells * 8);
  payload_.append(reinterpret_cast<const char*>(accels_.data()), cells * 8);
  payload_.append(labels_.data(), cells * 5);
  payload_.append(reinterpret_cast<const char*>(digests_.data()), static_cast<std::size_t>(batchSize_) * 8);
  AppendUnsealed(record_, RecordType::Ticks, payload_);
  batchFirst_ += batchSize_;
  batchSize_ = 0;
}

void Recorder::Keyframe(const World& world) {
  FlushBatch();
  payload_.clear();
  AppendWorld(payload_, world);
  Put(payload_, uint64_t{0});  // the state hash, filled in by SealRecords
  AppendUnsealed(record_, RecordType::Keyframe, payload_);
  // Lets Close see whether the final state has been written already.
  keyframeTick_ = world.Tick;
}

void Recorder::Reset(const Match& match) {
  if (!writer_) return;
  ResetRecord(match.World.Tick);
  // Sent at once; otherwise the reset would wait in record_ until the next batch is flushed.
  Emit();
}

void Recorder::ResetRecord(int64_t tick) {
  FlushBatch();
  payload_.clear();
  Put(payload_, tick);
  AppendUnsealed(record_, RecordType::Reset, payload_);
}

// Hands the records gathered so far to the writing process.
void Recorder::Emit() {
  // A refusal is only remembered here, so play goes on; Close turns it into problem_.
  if (!writer_->Submit(record_)) failed_ = true;
}

void Recorder::Close(const Match* match) {
  if (!writer_) return;
  FlushBatch();
  if (match) {
    // When the last tick is a multiple of KeyframeTicks, Tick has written this keyframe already.
    if (keyframeTick_ != match->World.Tick) Keyframe(match->World);
    // Each team's faults, by the names the runner's reports use: a replay
    // can say which agent failed and how.
    payload_.clear();
    for (const TeamFaults& team : match->Faults) {
      uint32_t kinds = 0;
      // The reader takes exactly this many entries, so it must equal the number written below,
      // where zero counts are skipped. That holds as long as no count is negative.
      for (const int64_t count : team.Count) kinds += count > 0;
      Put(payload_, kinds);
      for (int k = 0; k < FaultKindCount; ++k) {
        if (team.Count[k] == 0) continue;
        PutText(payload_, FaultKindName(static_cast<FaultKind>(k)));
        Put(payload_, team.Count[k]);
        Put(payload_, team.First[k].Tick);
        Put(payload_, team.First[k].Robot);
      }
    }
    AppendUnsealed(record_, RecordType::Agents, payload_);
    payload_.clear();
    Put(payload_, ticks_);
    Put(payload_, StateHash(match->World));
    AppendUnsealed(record_, RecordType::End, payload_);
  }
  Emit();
  problem_ = writer_->Close();
  // A reason given by the writer itself takes precedence over the bare fact that a Submit was
  // refused.
  if (problem_.empty() && failed_) problem_ = "the process writing it stopped taking records";
  writer_.reset();
}

void Recorder::Finish(const Match& match) {
  // After the final whistle Tick has closed the recording already: this call then returns at once,
  // and problem_ still holds how that went.
  Close(&match);
  if (!problem_.empty()) throw RecordError(name_ + ": writing the recording failed: " + problem_);
}

}  // namespace vfoot::record
