// Many copies of one match stepped together on a pool of threads: team 1
// steered by the caller in every copy, team 2 by the same opponent (a
// trusted library played in this process, or the caller too). Every output
// lives in arrays allocated once, so a step allocates nothing; a finished
// match starts again at once with its next seed.
//
// The opponent library is loaded once and called by every thread at once:
// it must keep no state of its own (or guard it), and only a library whose
// answers depend on the block alone (labels included) gives results that do
// not depend on the number of threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "python/engine.h"
#include "python/thread_pool.h"

namespace vfoot::python {

struct VecSetup {
  EngineSetup Match;            // team 1 steered; team 2 the opponent library or steered
  int32_t Count = 1;            // matches
  std::vector<int32_t> Seeds;   // each match's first seed (Count of them)
  int Threads = 1;
  int64_t MaxTicks = 0;         // a match this long is cut (truncated); 0: none
  bool Blocks = false;          // also publish every match's snapshot block
};

// Per body: x, y, vx, vy, heading.
inline constexpr int ObservationFields = 5;

class VecMatch {
 public:
  // Throws what Engine throws.
  explicit VecMatch(const VecSetup& setup);

  int32_t Count() const { return static_cast<int32_t>(engines_.size()); }
  int32_t Bodies() const { return bodies_; }
  int32_t Steered() const { return steered_; }
  int Threads() const { return pool_.Threads(); }
  std::size_t BlockBytes() const { return blockBytes_; }

  // One tick of every match; turn and accel hold Count() x Steered()
  // commands, match by match. Writes the outputs below; a match that ended
  // (over, or cut at MaxTicks) has its last observation in FinalObservations
  // and is already started again with its next seed.
  void Step(const double* turn, const double* accel);
  // Every match started again at its first seed (the one it was built with).
  void Reset();

  // Outputs, match by match, each written by the thread that steps the
  // match. A thread steps the same consecutive matches step after step
  // (ThreadPool), so threads share only the cache lines where their ranges
  // meet.
  std::vector<float> Observations;       // Count x Bodies x ObservationFields
  std::vector<float> FinalObservations;  // the same, written for ended matches only
  std::vector<float> Rewards;            // goals for team 1 minus goals against, this tick
  std::vector<uint8_t> Terminated;       // the match was over
  std::vector<uint8_t> Truncated;        // the match was cut at MaxTicks
  std::vector<int8_t> Goals;             // 0, 1 (team 1 scored), 2 (team 2 scored)
  std::vector<int32_t> NonFinite;        // steered commands given as NaN or infinite this tick
  std::vector<int32_t> Scores;           // Count x 2: team 1's and team 2's goals in the match this tick played
  std::vector<int64_t> Ticks;            // ticks played by the running match
  std::vector<int32_t> EpisodeSeeds;     // the seed of the running match
  std::vector<uint8_t> Blocks;           // Count x BlockBytes(), when asked for

  Engine& At(int32_t i) { return *engines_[static_cast<std::size_t>(i)]; }

 private:
  void StepOne(int64_t i, const double* turn, const double* accel);
  void Observe(int64_t i, float* into);
  void Publish(int64_t i);
  int32_t NextSeed(int64_t i);

  VecSetup setup_;
  std::vector<std::unique_ptr<Engine>> engines_;
  std::vector<int64_t> episodes_;  // episodes each match has started
  std::vector<BodyRow> rows_;      // Count x Bodies, the bodies as of the last step
  bool opponentCalls_ = false;  // team 2 is a library called in this process
  int32_t bodies_ = 0;
  int32_t steered_ = 0;
  std::size_t blockBytes_ = 0;
  ThreadPool pool_;
};

}  // namespace vfoot::python
