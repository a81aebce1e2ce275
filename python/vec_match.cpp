#include "python/vec_match.h"

#include <cstring>

#include "protocol/snapshot.h"

namespace vfoot::python {

VecMatch::VecMatch(const VecSetup& setup) : setup_(setup), pool_(setup.Threads) {
  const Engine prototype(setup.Match);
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
  outcomes_.resize(n);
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
    Outcome& out = outcomes_[static_cast<std::size_t>(i)];
    out = Outcome{};
    out.Seed = seed;
    Publish(i);
  });
  Gather();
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
  outcomes_[u].Ticks = engine.TickCount();
  if (setup_.Blocks) std::memcpy(Blocks.data() + u * blockBytes_, engine.Block().Data(), blockBytes_);
}

void VecMatch::StepOne(int64_t i, const double* turn, const double* accel) {
  const auto u = static_cast<std::size_t>(i);
  Engine& engine = At(static_cast<int32_t>(i));
  const std::size_t k = static_cast<std::size_t>(steered_);
  const TickResult result = engine.Tick(turn + u * k, accel + u * k, nullptr);
  Outcome& out = outcomes_[u];
  out.Goal = static_cast<int8_t>(result.Goal);
  out.NonFinite = result.NonFinite;
  out.Over = engine.Over();
  out.Cut = !out.Over && setup_.MaxTicks > 0 && engine.TickCount() >= setup_.MaxTicks;
  out.GoalsRight = engine.GoalsRight();
  out.GoalsLeft = engine.GoalsLeft();
  if (out.Over || out.Cut) {
    Observe(i, FinalObservations.data() + u * static_cast<std::size_t>(bodies_) * ObservationFields);
    out.Seed = NextSeed(i);
    engine.Reset(out.Seed);
  }
  Publish(i);
}

void VecMatch::Gather() {
  for (std::size_t u = 0; u < outcomes_.size(); ++u) {
    const Outcome& out = outcomes_[u];
    Goals[u] = out.Goal;
    Rewards[u] = out.Goal == 1 ? 1.0f : out.Goal == 2 ? -1.0f : 0.0f;
    NonFinite[u] = out.NonFinite;
    Terminated[u] = out.Over;
    Truncated[u] = out.Cut;
    Scores[2 * u] = out.GoalsRight;
    Scores[2 * u + 1] = out.GoalsLeft;
    Ticks[u] = out.Ticks;
    EpisodeSeeds[u] = out.Seed;
  }
}

void VecMatch::Step(const double* turn, const double* accel) {
  pool_.Run(Count(), [&](int64_t i) { StepOne(i, turn, accel); });
  Gather();
}

}  // namespace vfoot::python
