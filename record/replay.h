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

  // A replay shows a recorded tick only once it has re-simulated every tick
  // up to it from the kickoff and found each as recorded: its state gives
  // the recorded digest, and a keyframe at it is that state. Seek and Next
  // check every tick they pass first (each tick once for the replay's life).
  //
  // The last tick a replay shows, as far as it has checked: every recorded
  // tick, until a tick is found not to be the recorded one; then the tick
  // before it.
  int64_t LastTick() const { return lastTick_; }
  // Checks every tick not checked yet (once) and returns LastTick(): the
  // last verified tick, for a reader that must know it before it shows
  // anything (the window's slider, a play-on tick).
  int64_t LastVerifiedTick();
  // One line for the user when the replay shows less than a whole match as
  // recorded ("FILE: the file ends early ...; replaying up to tick T, the
  // last verified tick", or where the re-simulation parts from the
  // recording), "" otherwise. Complete once LastVerifiedTick() was asked, or
  // a check found a tick that is not the recorded one.
  const std::string& Notice() const { return notice_; }
  // Throws RecordError ("tick T is beyond the recording, which ends at tick
  // L") when `tick` lies past the last verified tick: a replay never shows
  // another tick in its place. Checks the ticks up to it first.
  void RequireTick(int64_t tick);
  // The model of the rebuilt match.
  const MatchModel& Model() const { return model_; }

  // The state after `tick` ticks (clamped to 0..LastTick() once the ticks
  // up to it are checked), reached from the nearest keyframe at or before
  // it or from the current state.
  const World& Seek(int64_t tick);
  // One tick forward from the current state (stays at LastTick()).
  const World& Next();
  const World& Current() const { return world_; }

  // Every goal up to the last verified tick, found by re-simulating only
  // the stretches between keyframes whose scores differ, and what follows
  // the last one.
  const std::vector<GoalMark>& Goals();

  // The state hashes (StateHash) after ticks 1..upTo, as a recording of
  // this program's format version holds them: the recorded digests, or
  // for an older version re-simulated. upTo <= LastVerifiedTick().
  std::vector<uint64_t> StateDigests(int64_t upTo);

  // Re-simulates the whole recording from the rebuilt kickoff and compares
  // every tick's digest and every keyframe, and the final state hash; stops
  // early when `stop` (asked before each tick) says so.
  VerifyResult Verify(const std::function<bool()>& stop = {});

 private:
  // Steps `world` from its tick to the next, applying a kickoff reset
  // recorded after its tick first. Returns the step's result.
  int32_t StepOnce(World& world);
  int32_t StepOnce() { return StepOnce(world_); }
  // What one more tick of a re-simulation is beside the recording.
  enum class TickCheck { AsRecorded, DigestDiffers, KeyframeDiffers };
  // Steps `world` one tick and checks it: its state against the recorded
  // digest, then against the keyframe `key` (the next one not yet passed,
  // which it then passes) when that one is at its tick.
  TickCheck StepChecked(World& world, std::size_t& key);
  // Checks the ticks after the last checked one up to `tick`.
  void CheckUpTo(int64_t tick);
  // The recording is not to be trusted from `tick` on: `what` says why.
  void Distrust(int64_t tick, const std::string& what);
  void UpdateNotice();

  std::string name_;
  Recording recording_;
  MatchModel model_;
  World start_;     // the rebuilt match at tick 0
  World world_;     // the current state
  World checked_;   // the state at the last tick checked
  std::size_t nextKeyframe_ = 1;  // the first keyframe after checked_
  int64_t lastTick_ = 0;
  bool distrusted_ = false;
  std::string distrust_;  // why, naming the tick
  std::string notice_;
  StepWorkspace workspace_;
  std::vector<GoalMark> goals_;
  bool goalsFound_ = false;
};

// A match of the replay's model in the replay's current state, published,
// with the recorded seed and no agents: to play on from there, or to show.
std::unique_ptr<Match> MatchAt(const Replay& replay);

}  // namespace vfoot::record
