/*
 * Rebuilds a match from its recorded configuration and plays the recorded commands into it. Replay
 * keeps a single moving state, the World part of engine_: Seek, Next, Goals and Verify move it
 * through StepOnce or by loading a stored state. The references that Seek and Next return are to
 * this state, so a later call changes what they show. Goals puts the state back when done; Verify
 * leaves it where checking stopped.
 */
#include "record/replay.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "config/match_file_names.h"
#include "record/world_bytes.h"
#include "sim/state_hash.h"

namespace vfoot::record {

namespace {

// A scratch folder that is removed with everything in it on every way out.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vfoot-recording-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw RecordError("cannot create a scratch folder in " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // This overload reports a failed removal without throwing, as a destructor must.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Binary mode keeps the text byte for byte. The check at the end also catches a file that did not
// open, since that leaves the stream failed.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw RecordError("cannot write " + path.string());
}

// Whether `state` has the parameters and the constant body fields of
// `start`: stepping a state that does not could not be trusted.
bool Fits(const World& state, const World& start) {
  // A copy, because its objects are later replaced by those of `start`: the comparison at the end
  // then covers just the other parameters. Positions and speeds may differ from the start and need
  // only be finite.
  PGameData parameters = state.Game;
  if (parameters.Objects.size() != start.Game.Objects.size()) return false;
  for (std::size_t i = 0; i < parameters.Objects.size(); ++i) {
    const GameObject& a = parameters.Objects[i];
    const GameObject& b = start.Game.Objects[i];
    if (a.Mass != b.Mass || a.Radius != b.Radius || a.Tag != b.Tag || a.Kind != b.Kind) return false;
    for (const double value : {a.X, a.Y, a.Accel, a.Vx, a.Vy, a.Omega}) {
      if (!std::isfinite(value)) return false;
    }
  }
  parameters.Objects = start.Game.Objects;
  return parameters == start.Game && std::isfinite(state.State.Clock);
}

std::string Score(const World& world) {
  return std::to_string(world.State.GoalsRight) + ":" + std::to_string(world.State.GoalsLeft);
}

}  // namespace

std::unique_ptr<Match> LoadRecordedMatch(const Recording& recording) {
  ScratchFolder folder;
  WriteText(folder.Path() / RulesFileName, recording.ArgCfg);
  WriteText(folder.Path() / Team1FileName, recording.Team1Cfg);
  WriteText(folder.Path() / Team2FileName, recording.Team2Cfg);
  LoadOptions options;
  options.Seed = recording.Seed;
  options.SeedForZero = static_cast<uint32_t>(recording.Seed);
  return LoadMatch(folder.Path(), options);
}

Replay::Replay(const std::filesystem::path& file) : Replay(ReadRecording(file), file.string()) {}

// The match is built from the recording_ member, not from the parameter that was just moved from,
// so recording_ has to stay declared before engine_, and engine_ before start_.
Replay::Replay(Recording recording, const std::string& name)
    : name_(name), recording_(std::move(recording)), engine_(LoadRecordedMatch(recording_)), start_(*engine_) {
  if (engine_->Game.Count != recording_.Count) {
    throw RecordError(name_ + ": the recorded configuration gives " + std::to_string(engine_->Game.Count) +
                      " bodies, the recording holds " + std::to_string(recording_.Count));
  }
  // Checked once for all keyframes, so that Seek and Goals can load one without testing it again.
  for (const Keyframe& key : recording_.Keyframes) {
    if (!Fits(key.State, start_)) {
      throw RecordError(name_ + ": the keyframe at tick " + std::to_string(key.State.Tick) +
                        " does not fit the recorded configuration");
    }
  }
}

Replay::~Replay() = default;

void Replay::RequireTick(int64_t tick) const {
  if (tick <= LastTick()) return;
  throw RecordError(name_ + ": tick " + std::to_string(tick) + " is beyond the recording, which ends at tick " +
                    std::to_string(LastTick()));
}

int32_t Replay::StepOnce() {
  World& world = *engine_;
  // A reset is recorded after the tick it follows, so it is applied on leaving that tick; the
  // state shown at that tick is the one before it. The commands are those of the next tick, so
  // callers must not step past recording_.Ticks.
  if (std::binary_search(recording_.Resets.begin(), recording_.Resets.end(), world.Tick)) {
    KickoffReset(engine_->Face, world);
  }
  return Step(engine_->Face, world, recording_.TickCommands(world.Tick + 1), engine_->Workspace);
}

Match& Replay::Engine() {
  // Published only here: seeking and stepping serve states, not blocks.
  FillSnapshot(engine_->Snapshot, engine_->Game);
  return *engine_;
}

const World& Replay::Seek(int64_t tick) {
  tick = std::clamp<int64_t>(tick, 0, LastTick());
  World& world = *engine_;
  // Straight on from the current state when that is nearer than a keyframe.
  const auto& keys = recording_.Keyframes;
  // `after` is the first keyframe past `tick`, so the one before it is at or before `tick`. This
  // needs the first keyframe to be at tick 0.
  const auto after = std::upper_bound(keys.begin(), keys.end(), tick,
                                      [](int64_t t, const Keyframe& k) { return t < k.State.Tick; });
  const Keyframe& key = *(after - 1);
  // With keyframes at 0, 500 and 1000, a seek to 700 from tick 650 makes 50 steps; from 300 or 900
  // it loads 500 and makes 200.
  if (!(world.Tick >= key.State.Tick && world.Tick <= tick)) world = key.State;
  while (world.Tick < tick) StepOnce();
  return world;
}

const World& Replay::Next() {
  if (engine_->Tick < LastTick()) StepOnce();
  return *engine_;
}

const std::vector<GoalMark>& Replay::Goals() {
  if (goalsFound_) return goals_;
  const World kept = *engine_;
  const auto& keys = recording_.Keyframes;
  for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
    const MatchState& a = keys[k].State.State;
    const MatchState& b = keys[k + 1].State.State;
    if (a.GoalsRight == b.GoalsRight && a.GoalsLeft == b.GoalsLeft) continue;
    World& world = *engine_;
    world = keys[k].State;
    while (world.Tick < keys[k + 1].State.Tick) {
      // Taken before the step, so the mark names the half the tick was played in even if the step
      // moves on to the next. The clock is read early too, hence the added step.
      const int16_t half = world.State.Half;
      const double clock = world.State.Clock + StepSeconds;
      if (const int32_t result = StepOnce()) {
        goals_.push_back({world.Tick, half, clock, result, world.State.GoalsRight, world.State.GoalsLeft});
      }
    }
  }
  static_cast<World&>(*engine_) = kept;
  goalsFound_ = true;
  return goals_;
}

VerifyResult Replay::Verify() {
  VerifyResult result;
  const auto differs = [&](int64_t tick, const std::string& what) {
    result.FirstDifference = tick;
    result.Message = name_ + ": differs at tick " + std::to_string(tick) + ": " + what;
    return result;
  };
  World& world = *engine_;
  // Starts from the rebuilt kickoff and loads no keyframe on the way, so a deviation carries on
  // into later ticks instead of being covered up.
  world = start_;
  const auto& keys = recording_.Keyframes;
  if (!(keys[0].State == world)) return differs(0, "the recorded kickoff is not the one its configuration gives");
  std::size_t key = 1;
  for (int64_t t = 1; t <= recording_.Ticks; ++t) {
    StepOnce();
    result.TicksChecked = t;
    if (TickDigest(world) != recording_.Digests[static_cast<std::size_t>(t - 1)]) {
      return differs(t, "the bodies are not where the recording has them");
    }
    if (key < keys.size() && keys[key].State.Tick == t) {
      if (!(keys[key].State == world)) return differs(t, "the keyframe is not the re-simulated state");
      ++key;
    }
  }
  if (recording_.Complete && StateHash(world) != recording_.FinalHash) {
    return differs(recording_.Ticks, "the final state hash differs");
  }
  // The part that could be read has matched, but Identical stays false, with FirstDifference at
  // -1.
  if (!recording_.Damage.empty()) {
    result.Message = recording_.Damage;
    return result;
  }
  result.Identical = true;
  result.Message = name_ + ": identical: " + std::to_string(recording_.Ticks) + " ticks, " +
                   std::to_string(keys.size()) + " keyframes, final score " + Score(world);
  return result;
}

}  // namespace vfoot::record
