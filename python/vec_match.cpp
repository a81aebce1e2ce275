#include "python/vec_match.h"

#include <cstring>
#include <optional>

#include "agents/agents.h"
#include "protocol/snapshot.h"

namespace vfoot::python {

namespace {

// A worker that calls the opponent library: its fault containment set up
// once, not again for every call.
void ContainedWorker(const std::function<void()>& life) {
  const AgentCallScope calls;
  life();
}

}  // namespace

VecMatch::VecMatch(const VecSetup& setup)
    : setup_(setup), pool_(setup.Threads, setup.Match.Libraries[1] ? ContainedWorker : nullptr) {
  const Engine prototype(setup.Match);
  if (!prototype.Copyable()) {
    throw AgentError("the opponent of a VecMatch must be an agent library, played in this process by every "
                     "match (a Python agent or a program plays in a Match of its own)");
  }
  opponentCalls_ = setup.Match.Libraries[1].has_value();
  bodies_ = prototype.BodyCount();
  steered_ = static_cast<int32_t>(prototype.SteeredRobots().size());
  blockBytes_ = prototype.Block().Size();
  const auto n = static_cast<std::size_t>(setup.Count);
  const auto b = static_cast<std::size_t>(bodies_);
  engines_.resize(n);
  // The copies are made on the threads that will step them, so that each
  // match's memory lies near the processor that uses it most.
  pool_.Run(setup.Count, [&](int64_t i) {
    engines_[static_cast<std::size_t>(i)] = std::make_unique<Engine>(Engine::CopyOf{prototype});
  });
  Observations.assign(n * b * ObservationFields, 0.0f);
  FinalObservations.assign(n * b * ObservationFields, 0.0f);
  Rewards.assign(n, 0.0f);
  Terminated.assign(n, 0);
  Truncated.assign(n, 0);
  Goals.assign(n, 0);
  NonFinite.assign(n, 0);
  Scores.assign(n * 2, 0);
  Ticks.assign(n, 0);
  EpisodeSeeds.assign(n, 0);
  if (setup.Blocks) Blocks.assign(n * blockBytes_, 0);
  rows_.resize(n * b);
  episodes_.assign(n, 0);
  Reset();
}

int32_t VecMatch::NextSeed(int64_t i) {
  // Episode e of match i plays seed_i + e * Count: no two episodes of the
  // batch share a seed, whichever thread ran them. Seed 0 would draw a
  // fresh seed, so it is passed over.
  const auto step = static_cast<uint32_t>(setup_.Count);
  auto seed = static_cast<uint32_t>(setup_.Seeds[static_cast<std::size_t>(i)]) +
              static_cast<uint32_t>(episodes_[static_cast<std::size_t>(i)]++) * step;
  if (seed == 0) seed = 1;
  return static_cast<int32_t>(seed);
}

void VecMatch::Reset() {
  std::fill(episodes_.begin(), episodes_.end(), 0);
  pool_.Run(Count(), [this](int64_t i) {
    const int32_t seed = NextSeed(i);
    At(static_cast<int32_t>(i)).Reset(seed);
    const auto u = static_cast<std::size_t>(i);
    Goals[u] = 0;
    Rewards[u] = 0.0f;
    NonFinite[u] = 0;
    Terminated[u] = 0;
    Truncated[u] = 0;
    Scores[2 * u] = 0;
    Scores[2 * u + 1] = 0;
    EpisodeSeeds[u] = seed;
    Publish(i);
  });
}

void VecMatch::Observe(int64_t i, float* into) {
  const std::size_t b = static_cast<std::size_t>(bodies_);
  BodyRow* rows = rows_.data() + static_cast<std::size_t>(i) * b;
  At(static_cast<int32_t>(i)).WriteBodies(rows);
  for (std::size_t k = 0; k < b; ++k) {
    float* o = into + k * ObservationFields;
    o[0] = static_cast<float>(rows[k].X);
    o[1] = static_cast<float>(rows[k].Y);
    o[2] = static_cast<float>(rows[k].Vx);
    o[3] = static_cast<float>(rows[k].Vy);
    o[4] = static_cast<float>(rows[k].Heading);
  }
}

// The running match's observation, tick count and block.
void VecMatch::Publish(int64_t i) {
  const auto u = static_cast<std::size_t>(i);
  Engine& engine = At(static_cast<int32_t>(i));
  Observe(i, Observations.data() + u * static_cast<std::size_t>(bodies_) * ObservationFields);
  Ticks[u] = engine.TickCount();
  if (setup_.Blocks) std::memcpy(Blocks.data() + u * blockBytes_, engine.Block().Data(), blockBytes_);
}

void VecMatch::StepOne(int64_t i, const double* turn, const double* accel) {
  const auto u = static_cast<std::size_t>(i);
  Engine& engine = At(static_cast<int32_t>(i));
  const std::size_t k = static_cast<std::size_t>(steered_);
  const TickResult result = engine.Tick(turn + u * k, accel + u * k, nullptr);
  const bool over = engine.Over();
  const bool cut = !over && setup_.MaxTicks > 0 && engine.TickCount() >= setup_.MaxTicks;
  Goals[u] = static_cast<int8_t>(result.Goal);
  Rewards[u] = result.Goal == 1 ? 1.0f : result.Goal == 2 ? -1.0f : 0.0f;
  NonFinite[u] = result.NonFinite;
  Terminated[u] = over;
  Truncated[u] = cut;
  Scores[2 * u] = engine.GoalsRight();
  Scores[2 * u + 1] = engine.GoalsLeft();
  if (over || cut) {
    Observe(i, FinalObservations.data() + u * static_cast<std::size_t>(bodies_) * ObservationFields);
    EpisodeSeeds[u] = NextSeed(i);
    engine.Reset(EpisodeSeeds[u]);
  }
  Publish(i);
}

void VecMatch::Step(const double* turn, const double* accel) {
  // The workers keep the containment of the opponent's calls open for
  // their whole life; the calling thread opens its own for the step.
  std::optional<AgentCallScope> calls;
  if (opponentCalls_) calls.emplace();
  pool_.Run(Count(), [&](int64_t i) { StepOne(i, turn, accel); });
}

}  // namespace vfoot::python
