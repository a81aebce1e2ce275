// Watching and checking a recording: the match rebuilt from its recorded
// configuration, any tick reached from the nearest keyframe before it by
// re-simulating the recorded commands, and a full check that the rebuilt
// match is the recorded one.
//
//   vfoot::record::Replay replay("match.vfr");      // throws RecordError, ConfigError
//   const vfoot::MatchModel& model = replay.Model();  // what the recorded files define
//   const vfoot::World& w = replay.Seek(1234);       // the state after tick 1234
//   for (int64_t t = 0; t <= replay.LastTick(); ++t) { const World& s = replay.Seek(t); ... }
//   vfoot::record::VerifyResult v = replay.Verify();
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/match.h"
#include "record/recording.h"

namespace vfoot::record {

struct GoalMark {
  int64_t Tick;        // the tick that scored
  int16_t Half;        // the half it was played in
  double Clock;        // the clock at the end of that tick
  int32_t Result;      // 1 right goal, 2 left goal
  int32_t GoalsRight, GoalsLeft;  // the score after it
};

struct VerifyResult {
  bool Identical = false;
  int64_t TicksChecked = 0;
  int64_t FirstDifference = -1;  // the first tick that differs, -1 when none
  bool Interrupted = false;      // stopped early, asked to
  std::string Message;           // one line for the user
};

class Replay {
 public:
  // Reads the recording and rebuilds its match from the recorded
  // configuration texts and seed (nothing else is read). Throws RecordError
  // or ConfigError.
  explicit Replay(const std::filesystem::path& file);
  explicit Replay(Recording recording, const std::string& name = "recording");
  ~Replay();

  const Recording& Data() const { return recording_; }
  const std::string& Name() const { return name_; }
  // The last tick that can be shown: the last whose re-simulated state has
  // its recorded digest (less than Data().Ticks when the file was cut short
  // or damaged, or a tick's commands do not give its digest).
  int64_t LastTick() const { return lastTick_; }
  // One line for the user when the replay does not show the whole match as
  // it was recorded ("FILE: the file ends early ...; replaying up to tick
  // T, the last verified tick"), "" otherwise.
  const std::string& Notice() const { return notice_; }
  // Throws RecordError ("tick T is beyond the recording, which ends at tick
  // L") when `tick` lies past LastTick(): a replay never shows another tick
  // in its place.
  void RequireTick(int64_t tick) const;
  // The model of the rebuilt match.
  const MatchModel& Model() const { return model_; }

  // The state after `tick` ticks (clamped to 0..LastTick()), reached from
  // the nearest keyframe at or before it.
  const World& Seek(int64_t tick);
  // One tick forward from the current state (stays at LastTick()).
  const World& Next();
  const World& Current() const { return world_; }

  // Every goal up to LastTick(), found by re-simulating only the stretches
  // between keyframes whose scores differ, and what follows the last one.
  const std::vector<GoalMark>& Goals();

  // Re-simulates the whole recording from the rebuilt kickoff and compares
  // every tick's digest and every keyframe, and the final state hash; stops
  // early when `stop` (asked before each tick) says so.
  VerifyResult Verify(const std::function<bool()>& stop = {});

 private:
  // Steps the engine from its tick to the next, applying a kickoff reset
  // recorded after the current tick first. Returns the step's result.
  int32_t StepOnce();

  // The last tick from the last keyframe on whose digest matches.
  int64_t VerifiedEnd();

  std::string name_;
  Recording recording_;
  MatchModel model_;
  World world_;  // the current state
  int64_t lastTick_ = 0;
  std::string notice_;
  World start_;  // the rebuilt match at tick 0
  StepWorkspace workspace_;
  std::vector<GoalMark> goals_;
  bool goalsFound_ = false;
};

// A match of the replay's model in the replay's current state, published,
// with the recorded seed and no agents: to play on from there, or to show.
std::unique_ptr<Match> MatchAt(const Replay& replay);

}  // namespace vfoot::record
