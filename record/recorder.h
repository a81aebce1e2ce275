// Writing a match as it is played: the configuration and agents first, then
// every tick's commands in batches that reach the file as soon as they fill
// (so a killed writer loses at most BatchTicks of play), a keyframe every
// KeyframeTicks, and an end record when the match is closed. Compression and
// writing run on a thread of their own (StreamWriter).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "match/match.h"
#include "record/recording.h"

namespace vfoot::record {

class StreamWriter;

// The file name and SHA-256 of an agent library; none for an empty path, no
// hash for what is not a regular file.
RecordedLibrary DescribeLibrary(const std::filesystem::path& path);

class Recorder {
 public:
  // Creates `file` and writes the header and the keyframe of `match` as it
  // is now (tick 0 after loading): the texts of arg.cfg, TEAM1.cfg and
  // TEAM2.cfg in `dir`, match.SeedUsed, and the agent libraries that play
  // (team 1, team 2; see DescribeLibrary). Throws RecordError.
  Recorder(const std::filesystem::path& file, const std::filesystem::path& dir, const Match& match,
           const std::array<RecordedLibrary, 2>& libraries);
  // Writes `source`'s configuration and its recorded history up to `tick`
  // (a match played on from a recording is a whole match again), then
  // records on; `match` must hold the state at `tick`.
  Recorder(const std::filesystem::path& file, const Recording& source, int64_t tick, const Match& match,
           const std::array<RecordedLibrary, 2>& libraries);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // After every MatchTick: the tick's commands (match.Commands) and digest,
  // and a keyframe when one is due. Allocates nothing.
  void Tick(const Match& match);
  // Waits until every full batch so far is in the file (the writing
  // thread keeps at most about one batch back).
  void WaitWritten();
  // After a kickoff reset made outside the step (the window's button).
  void Reset(const Match& match);
  // The last keyframe and the end record; closes the file. Throws
  // RecordError when any write failed. Called by the destructor otherwise.
  void Finish(const Match& match);

 private:
  void Open(const std::filesystem::path& file, int32_t count, const std::string& header);
  void AppendTick(const RobotCommand* commands, uint64_t digest);
  void FlushBatch();
  void Keyframe(const MatchParameters& parameters, const World& world);
  void ResetRecord(int64_t tick);
  void Emit(bool end);

  std::string name_;
  std::unique_ptr<StreamWriter> writer_;  // none once closed
  bool failed_ = false;
  int32_t robots_ = 0;
  int64_t ticks_ = 0;
  int64_t batchFirst_ = 1;
  int32_t batchSize_ = 0;
  std::vector<double> turns_, accels_;
  std::vector<char> labels_;
  std::vector<uint64_t> digests_;
  std::string payload_, record_;
  int64_t keyframeTick_ = -1;  // of the last keyframe written
};

}  // namespace vfoot::record
