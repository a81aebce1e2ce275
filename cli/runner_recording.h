// The runner's recording side: the match rebuilt from a recording to play on
// from (--from, --at), the team that keeps its recorded commands
// (--keep-team), and the recording being written (--record).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "cli/runner_options.h"
#include "match/match.h"
#include "record/recorded_team.h"
#include "record/recorder.h"
#include "record/replay.h"

namespace vfoot::cli {

struct RecordingSide {
  std::unique_ptr<record::Replay> Source;
  std::unique_ptr<record::RecordedTeam> Kept;
  std::unique_ptr<record::Recorder> Writer;
};

// The match of the recording --from at tick --at, no agents seated. Throws
// RecordError (also for a tick beyond the recording) or ConfigError.
std::unique_ptr<Match> LoadPlayOn(const RunnerOptions& options, RecordingSide& side);

// After the agents of `agents` are seated: --keep-team's seat taken by the
// recording, and the recording opened, naming the libraries that play by
// the SHA-256 of the bytes that play (`digests`, team 1 and 2; "" for a
// team without any). False, with a message printed, on failure.
bool StartRecordingSide(const RunnerOptions& options, const AgentTable& agents,
                        const std::array<std::string, 2>& digests, RecordingSide& side, Match& match);

// Closes the recording written; false, with a message printed, on failure.
bool CloseRecording(RecordingSide& side, const Match& match);

}  // namespace vfoot::cli
