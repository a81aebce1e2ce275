// A saved match: the state of a match and its goals so far as bytes, sealed
// with a digest and tied to the model they belong to, so that bytes of
// another model, or damaged ones, are refused rather than played.
//
// Layout (little-endian): the eight bytes "vfsave01", SaveModelDigest of
// the model (uint64), the size of the state's bytes (uint32) and the state
// as record::AppendWorldV1 writes it, the number of goals (uint32) and each
// goal's tick (int64), half (int16), clock (double), goal, right and left
// (int32 each), and last the FNV-1a digest (uint64) of all before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::python {

// A goal as the runner reports it: the half and clock of the tick that
// scored it, and the score after it.
struct GoalRecord {
  int64_t Tick = 0;
  int16_t Half = 0;
  double Clock = 0;
  int32_t Goal = 0;  // 1 right goal (team 1 scored), 2 left goal (team 2 scored)
  int32_t GoalsRight = 0, GoalsLeft = 0;
};

struct SavedMatch {
  World State;
  std::vector<GoalRecord> Goals;
};

inline constexpr char SaveMagic[8] = {'v', 'f', 's', 'a', 'v', 'e', '0', '1'};

// What a save must match: the start formation and the parameters.
uint64_t SaveModelDigest(const MatchModel& model);

std::string EncodeSave(const MatchModel& model, const World& state, const std::vector<GoalRecord>& goals);

// Throws std::invalid_argument, saying why, for bytes that are not a save,
// are damaged, or belong to another model.
SavedMatch DecodeSave(std::string_view bytes, const MatchModel& model);

}  // namespace vfoot::python
