#include "record/replay.h"

#include <algorithm>
#include <cmath>

#include "config/parse_match.h"
#include "record/world_bytes.h"
#include "sim/state_hash.h"

namespace vfoot::record {

namespace {

// Whether `key` has the parameters of `model` and the constant body fields
// of `start`, with finite values: stepping a state that has not could not be
// trusted.
bool Fits(const Keyframe& key, const MatchModel& model, const World& start) {
  if (!(key.Parameters == model.Parameters) || key.State.Bodies.size() != start.Bodies.size()) return false;
  for (std::size_t i = 0; i < start.Bodies.size(); ++i) {
    const GameObject& a = key.State.Bodies[i];
    const GameObject& b = start.Bodies[i];
    if (a.Mass != b.Mass || a.Radius != b.Radius || a.Tag != b.Tag || a.Kind != b.Kind) return false;
    for (const double value : {a.X, a.Y, a.Accel, a.Vx, a.Vy, a.Omega}) {
      if (!std::isfinite(value)) return false;
    }
  }
  return std::isfinite(key.State.State.Clock);
}

std::string Score(const World& world) {
  return std::to_string(world.State.GoalsRight) + ":" + std::to_string(world.State.GoalsLeft);
}

MatchModel RecordedModel(const Recording& recording, const std::string& name) {
  ParseOptions options;
  options.Folder = name;  // the files are named as parts of the recording
  return ParseMatch(recording.ArgCfg, recording.Team1Cfg, recording.Team2Cfg, options);
}

}  // namespace

std::unique_ptr<Match> MatchAt(const Replay& replay) {
  return std::make_unique<Match>(replay.Model(), replay.Current(), replay.Data().Seed);
}

Replay::Replay(const std::filesystem::path& file) : Replay(ReadRecording(file), file.string()) {}

Replay::Replay(Recording recording, const std::string& name)
    : name_(name), recording_(std::move(recording)), model_(RecordedModel(recording_, name_)) {
  if (model_.Parameters.Count != recording_.Count) {
    throw RecordError(name_ + ": the recorded configuration gives " + std::to_string(model_.Parameters.Count) +
                      " bodies, the recording holds " + std::to_string(recording_.Count));
  }
  start_ = Kickoff(model_, static_cast<uint32_t>(recording_.Seed));
  world_ = start_;
  workspace_.Reserve(model_.Parameters.Count, model_.Parameters.MaxDepth);
  for (const Keyframe& key : recording_.Keyframes) {
    if (!Fits(key, model_, start_)) {
      throw RecordError(name_ + ": the keyframe at tick " + std::to_string(key.State.Tick) +
                        " does not fit the recorded configuration");
    }
  }
  lastTick_ = VerifiedEnd();
  world_ = start_;
  const std::string upTo = "replaying up to tick " + std::to_string(lastTick_) + ", the last verified tick";
  if (!recording_.Damage.empty()) {
    notice_ = recording_.Damage + "; " + upTo;
  } else if (lastTick_ < recording_.Ticks) {
    notice_ = name_ + ": the recorded commands of tick " + std::to_string(lastTick_ + 1) +
              " do not give its recorded digest; " + upTo;
  }
}

int64_t Replay::VerifiedEnd() {
  World& world = world_;
  world = recording_.Keyframes.back().State;
  while (world.Tick < recording_.Ticks) {
    StepOnce();
    if (TickDigest(world) != recording_.Digests[static_cast<std::size_t>(world.Tick - 1)]) return world.Tick - 1;
  }
  return world.Tick;
}

Replay::~Replay() = default;

void Replay::RequireTick(int64_t tick) const {
  if (tick <= LastTick()) return;
  throw RecordError(name_ + ": tick " + std::to_string(tick) + " is beyond the recording, which ends at tick " +
                    std::to_string(LastTick()));
}

int32_t Replay::StepOnce() {
  World& world = world_;
  if (std::binary_search(recording_.Resets.begin(), recording_.Resets.end(), world.Tick)) {
    KickoffReset(model_, world);
  }
  return Step(model_, world, recording_.TickCommands(world.Tick + 1), workspace_);
}

const World& Replay::Seek(int64_t tick) {
  tick = std::clamp<int64_t>(tick, 0, LastTick());
  World& world = world_;
  // Straight on from the current state when that is nearer than a keyframe.
  const auto& keys = recording_.Keyframes;
  const auto after = std::upper_bound(keys.begin(), keys.end(), tick,
                                      [](int64_t t, const Keyframe& k) { return t < k.State.Tick; });
  const Keyframe& key = *(after - 1);
  if (!(world.Tick >= key.State.Tick && world.Tick <= tick)) world = key.State;
  while (world.Tick < tick) StepOnce();
  return world;
}

const World& Replay::Next() {
  if (world_.Tick < LastTick()) StepOnce();
  return world_;
}

const std::vector<GoalMark>& Replay::Goals() {
  if (goalsFound_) return goals_;
  const World kept = world_;
  const auto& keys = recording_.Keyframes;
  // Only the stretches whose scores differ at their ends, and what follows
  // the last keyframe.
  for (std::size_t k = 0; k < keys.size() && keys[k].State.Tick < lastTick_; ++k) {
    const bool last = k + 1 == keys.size();
    if (!last) {
      const MatchState& a = keys[k].State.State;
      const MatchState& b = keys[k + 1].State.State;
      if (a.GoalsRight == b.GoalsRight && a.GoalsLeft == b.GoalsLeft) continue;
    }
    const int64_t end = last ? lastTick_ : keys[k + 1].State.Tick;
    World& world = world_;
    world = keys[k].State;
    while (world.Tick < end) {
      const int16_t half = world.State.Half;
      const double clock = world.State.Clock + StepSeconds;
      if (const int32_t result = StepOnce()) {
        goals_.push_back({world.Tick, half, clock, result, world.State.GoalsRight, world.State.GoalsLeft});
      }
    }
  }
  world_ = kept;
  goalsFound_ = true;
  return goals_;
}

VerifyResult Replay::Verify(const std::function<bool()>& stop) {
  VerifyResult result;
  const auto differs = [&](int64_t tick, const std::string& what) {
    result.FirstDifference = tick;
    result.Message = name_ + ": differs at tick " + std::to_string(tick) + ": " + what;
    return result;
  };
  World& world = world_;
  world = start_;
  const auto& keys = recording_.Keyframes;
  if (!(keys[0].State == world)) return differs(0, "the recorded kickoff is not the one its configuration gives");
  std::size_t key = 1;
  for (int64_t t = 1; t <= recording_.Ticks; ++t) {
    if (stop && stop()) {
      result.Interrupted = true;
      result.Message = name_ + ": interrupted at tick " + std::to_string(world.Tick) + ", score " + Score(world) +
                       ", identical so far";
      return result;
    }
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
  if (recording_.Complete && StateHash(model_, world) != recording_.FinalHash) {
    return differs(recording_.Ticks, "the final state hash differs");
  }
  if (!recording_.Damage.empty()) {
    result.Message = recording_.Damage + "; every tick up to tick " + std::to_string(recording_.Ticks) + " verifies";
    return result;
  }
  result.Identical = true;
  result.Message = name_ + ": identical: " + std::to_string(recording_.Ticks) + " ticks, " +
                   std::to_string(keys.size()) + " keyframes, final score " + Score(world);
  return result;
}

}  // namespace vfoot::record
