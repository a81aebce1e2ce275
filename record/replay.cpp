/*
 * Re-simulates recorded commands over a model parsed from the recorded texts, and shows a state
 * only after the ticks up to it have matched the recorded digests and keyframes. Seek, Goals and
 * StateDigests first go through CheckUpTo, which carries checked_ and nextKeyframe_ forward
 * together and lowers lastTick_ at the first difference. Steps run through StepOnce, so checking,
 * seeking and Verify apply kickoff resets and commands alike. Verify walks from the kickoff with a
 * keyframe index of its own and leaves checked_ and lastTick_ as they were. They share world_ and
 * workspace_, so the state behind a reference from Seek can change with the next call.
 */
#include "record/replay.h"

#include <algorithm>
#include <cmath>

#include "config/parse_match.h"
#include "record/format.h"
#include "record/world_bytes.h"
#include "sim/state_hash.h"

namespace vfoot::record {

namespace {

// Whether `key` has the parameters of `model` and the constant body fields
// of `start`, with finite values: stepping a state that has not could not be
// trusted.
bool Fits(const Keyframe& key, const MatchModel& model, const World& start) {
  // Parameters are compared only when the keyframe carries them. The size test has to come before
  // the loop, which indexes both body lists with one counter.
  if ((key.Parameters && !(*key.Parameters == model.Parameters)) || key.State.Bodies.size() != start.Bodies.size()) {
    return false;
  }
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

// The initializers depend on the members' declaration order: model_ is parsed from recording_ and
// name_, so both must be declared before it.
Replay::Replay(Recording recording, const std::string& name)
    : name_(name), recording_(std::move(recording)), model_(RecordedModel(recording_, name_)) {
  if (model_.Parameters.Count != recording_.Count) {
    throw RecordError(name_ + ": the recorded configuration gives " + std::to_string(model_.Parameters.Count) +
                      " bodies, the recording holds " + std::to_string(recording_.Count));
  }
  start_ = Kickoff(model_, static_cast<uint32_t>(recording_.Seed));
  world_ = start_;
  checked_ = start_;
  workspace_.Reserve(model_.Parameters.Count, model_.Parameters.MaxDepth);
  for (const Keyframe& key : recording_.Keyframes) {
    if (!Fits(key, model_, start_)) {
      throw RecordError(name_ + ": the keyframe at tick " + std::to_string(key.State.Tick) +
                        " does not fit the recorded configuration");
    }
  }
  lastTick_ = recording_.Ticks;
  // A differing kickoff does not throw: the replay stays usable, but is held at tick 0. This
  // comparison also covers keyframe 0, which is why nextKeyframe_ starts at 1.
  if (!(recording_.Keyframes[0].State == start_)) {
    Distrust(0, "the recorded kickoff is not the one its configuration gives");
  }
  UpdateNotice();
}

Replay::~Replay() = default;

// Ends the replay one tick before the bad one: a difference at tick 500 makes lastTick_ 499. The
// floor of 0 is for a difference at the kickoff itself, which would otherwise give -1.
void Replay::Distrust(int64_t tick, const std::string& what) {
  distrusted_ = true;
  lastTick_ = std::max<int64_t>(tick - 1, 0);
  distrust_ = name_ + ": " + what + " at tick " + std::to_string(tick);
  UpdateNotice();
}

void Replay::UpdateNotice() {
  const bool checked = distrusted_ || checked_.Tick == recording_.Ticks;
  if (!distrusted_ && recording_.Damage.empty()) {
    notice_.clear();
    return;
  }
  notice_ = distrusted_ ? distrust_ : recording_.Damage;
  // The damage text is expected to start with the name and two more characters (": "), which are
  // cut off because distrust_ already begins with them.
  if (distrusted_ && !recording_.Damage.empty()) notice_ += " (" + recording_.Damage.substr(name_.size() + 2) + ")";
  notice_ += "; replaying up to tick " + std::to_string(lastTick_);
  if (checked) notice_ += ", the last verified tick";
}

void Replay::CheckUpTo(int64_t tick) {
  tick = std::min(tick, recording_.Ticks);
  if (distrusted_ || tick <= checked_.Tick) return;
  // On from the current state when it is the one checked last (reading
  // tick after tick, as the exports do, steps each tick once).
  const bool current = world_.Tick == checked_.Tick;
  // Steps world_ itself when it stands at the checked tick, so the current state moves along with
  // the check; otherwise checked_ is stepped and world_ stays where it is.
  World& world = current ? world_ : checked_;
  while (world.Tick < tick) {
    const TickCheck check = StepChecked(world, nextKeyframe_);
    if (check == TickCheck::DigestDiffers) {
      Distrust(world.Tick, "the recorded commands do not give the recorded state");
      break;
    }
    if (check == TickCheck::KeyframeDiffers) {
      Distrust(world.Tick, "the recorded full state is not the re-simulated one");
      break;
    }
    // Copied only after both comparisons have passed, so checked_ stays in step with
    // nextKeyframe_, which StepChecked advances.
    if (current) checked_ = world;
  }
  // The tick it stopped at is not one to show.
  if (distrusted_ && current) world_ = start_;
  if (checked_.Tick == recording_.Ticks) UpdateNotice();
}

int64_t Replay::LastVerifiedTick() {
  CheckUpTo(recording_.Ticks);
  UpdateNotice();
  return lastTick_;
}

// The check must run before the comparison because it can lower LastTick(). With 1000 recorded
// ticks and a difference at tick 500, asking for 600 throws and names 499 as the end.
void Replay::RequireTick(int64_t tick) {
  CheckUpTo(tick);
  if (tick <= LastTick()) return;
  throw RecordError(name_ + ": tick " + std::to_string(tick) + " is beyond the recording, which ends at tick " +
                    std::to_string(LastTick()));
}

int32_t Replay::StepOnce(World& world) {
  // The tick is looked up before the step, so a reset recorded at 300 is applied on the way from
  // 300 to 301, ahead of the commands of tick 301. The binary search needs Resets in ascending
  // order.
  if (std::binary_search(recording_.Resets.begin(), recording_.Resets.end(), world.Tick)) {
    KickoffReset(model_, world);
  }
  return Step(model_, world, recording_.TickCommands(world.Tick + 1), workspace_);
}

Replay::TickCheck Replay::StepChecked(World& world, std::size_t& key) {
  StepOnce(world);
  const int64_t t = world.Tick;
  // Digests start with tick 1, so the digest of tick t is at index t - 1.
  if (TickDigest(recording_.Version, world) != recording_.Digests[static_cast<std::size_t>(t - 1)]) {
    return TickCheck::DigestDiffers;
  }
  const auto& keys = recording_.Keyframes;
  // `key` moves on only when its keyframe's tick is reached and matches. The caller must therefore
  // pass the first keyframe after the world's tick, or the later ones would never be compared.
  if (key < keys.size() && keys[key].State.Tick == t) {
    if (!(keys[key].State == world)) return TickCheck::KeyframeDiffers;
    ++key;
  }
  return TickCheck::AsRecorded;
}

const World& Replay::Seek(int64_t tick) {
  CheckUpTo(tick);
  tick = std::clamp<int64_t>(tick, 0, LastTick());
  World& world = world_;
  // Straight on from the current state when that is nearer than a keyframe.
  const auto& keys = recording_.Keyframes;
  // Finds the first keyframe past `tick`; the one before it is the nearest at or before. With
  // keyframes at 0, 1000 and 2000, Seek(1234) steps on from a current tick of 1100, but from 900
  // or 1300 it restarts at 1000.
  const auto after = std::upper_bound(keys.begin(), keys.end(), tick,
                                      [](int64_t t, const Keyframe& k) { return t < k.State.Tick; });
  const Keyframe& key = *(after - 1);
  if (!(world.Tick >= key.State.Tick && world.Tick <= tick)) world = key.State;
  while (world.Tick < tick) StepOnce();
  return world;
}

const World& Replay::Next() { return Seek(world_.Tick + 1); }

const std::vector<GoalMark>& Replay::Goals() {
  if (goalsFound_) return goals_;
  LastVerifiedTick();
  // Saved after the check, which may itself have moved world_; the scan below then uses world_ as
  // its scratch state.
  const World kept = world_;
  const auto& keys = recording_.Keyframes;
  // Only the stretches whose scores differ at their ends, and what follows
  // the last keyframe.
  for (std::size_t k = 0; k < keys.size() && keys[k].State.Tick < lastTick_; ++k) {
    // A stretch also counts as last when its closing keyframe lies past the verified ticks. With
    // keyframes at 1000 and 2000 and lastTick_ 1500, ticks 1001 to 1500 are stepped whatever the
    // scores say.
    const bool last = k + 1 == keys.size() || keys[k + 1].State.Tick > lastTick_;
    if (!last) {
      const MatchState& a = keys[k].State.State;
      const MatchState& b = keys[k + 1].State.State;
      if (a.GoalsRight == b.GoalsRight && a.GoalsLeft == b.GoalsLeft) continue;
    }
    const int64_t end = last ? lastTick_ : keys[k + 1].State.Tick;
    World& world = world_;
    world = keys[k].State;
    while (world.Tick < end) {
      // Half and clock are read before the step, so a mark keeps the values the goal was played
      // under even if the step changes them.
      const int16_t half = world.State.Half;
      const double clock = world.State.Clock + StepSeconds;
      if (const int32_t result = StepOnce()) {
        goals_.push_back({world.Tick, half, clock, result, world.State.GoalsRight, world.State.GoalsLeft});
      }
    }
    if (last) break;
  }
  world_ = kept;
  goalsFound_ = true;
  return goals_;
}

std::vector<uint64_t> Replay::StateDigests(int64_t upTo) {
  upTo = std::min(upTo, LastVerifiedTick());
  if (recording_.Version == FormatVersion) {
    return {recording_.Digests.begin(), recording_.Digests.begin() + upTo};
  }
  std::vector<uint64_t> digests;
  digests.reserve(static_cast<std::size_t>(upTo));
  // Seeking in ascending order makes each Seek after the first a single step. It leaves world_ at
  // upTo.
  for (int64_t t = 1; t <= upTo; ++t) digests.push_back(StateHash(Seek(t)));
  return digests;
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
  // When `stop` ends the run, TicksChecked counts only matching ticks; after a difference it
  // includes the tick that differed.
  for (int64_t t = 1; t <= recording_.Ticks; ++t) {
    if (stop && stop()) {
      result.Interrupted = true;
      result.Message = name_ + ": interrupted at tick " + std::to_string(world.Tick) + ", score " + Score(world) +
                       ", identical so far";
      return result;
    }
    const TickCheck check = StepChecked(world, key);
    result.TicksChecked = t;
    if (check == TickCheck::DigestDiffers) return differs(t, "the bodies are not where the recording has them");
    if (check == TickCheck::KeyframeDiffers) return differs(t, "the keyframe is not the re-simulated state");
  }
  if (recording_.Complete && FinalStateHash(recording_.Version, model_, world) != recording_.FinalHash) {
    return differs(recording_.Ticks, "the final state hash differs");
  }
  // A damaged recording never counts as identical, even when every tick it still holds verifies;
  // Identical stays false and the message says how far it was checked.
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
