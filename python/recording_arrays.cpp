/*
 * Replays a recording from tick 0 to its last tick and flattens each world into columns sized
 * beforehand. Per-tick values are indexed by tick, per-body values by a cell index that runs on
 * through the ticks; team, radius and goals are gathered once the replay has reached its end.
 */
#include "python/recording_arrays.h"

#include <cstring>

#include "record/replay.h"
#include "sim/geometry.h"

namespace vfoot::python {

RecordingArrays ReadRecordingArrays(const std::filesystem::path& file) {
  record::Replay replay(file);
  RecordingArrays a;
  const record::Recording& data = replay.Data();
  a.Ticks = replay.LastTick() + 1;
  a.Bodies = data.Count;
  a.Seed = data.Seed;
  a.Complete = data.Complete;
  a.Damage = data.Damage;
  for (int t = 0; t < 2; ++t) a.Libraries[t] = data.Libraries[t].Name;
  const auto cells = static_cast<std::size_t>(a.Ticks) * static_cast<std::size_t>(a.Bodies);
  for (auto* column : {&a.X, &a.Y, &a.Vx, &a.Vy, &a.Heading}) column->resize(cells);
  a.Labels.resize(cells * 5);
  a.Half.resize(static_cast<std::size_t>(a.Ticks));
  a.Clock.resize(static_cast<std::size_t>(a.Ticks));
  a.Score.resize(static_cast<std::size_t>(a.Ticks) * 2);

  std::size_t at = 0;
  for (int64_t t = 0; t < a.Ticks; ++t) {
    const World& w = t == 0 ? replay.Seek(0) : replay.Next();
    const auto row = static_cast<std::size_t>(t);
    a.Half[row] = w.State.Half;
    a.Clock[row] = w.State.Clock;
    a.Score[2 * row] = w.State.GoalsRight;
    a.Score[2 * row + 1] = w.State.GoalsLeft;
    for (const GameObject& body : w.Bodies) {
      // The marker in Vy is not a speed, so a resting body gets zero velocity, while its heading
      // is still computed from the stored pair.
      const bool resting = body.Vy == RestMarker;
      a.X[at] = body.X;
      a.Y[at] = body.Y;
      a.Vx[at] = resting ? 0.0 : body.Vx;
      a.Vy[at] = resting ? 0.0 : body.Vy;
      a.Heading[at] = NormalizeAngle(Heading(body.Vx, body.Vy));
      std::memcpy(a.Labels.data() + 5 * at, body.Label, 5);
      ++at;
    }
  }
  const World& last = replay.Current();
  for (int32_t i = 0; i < a.Bodies; ++i) {
    // Body 0 gets team 0; with Team1Count 5, bodies 1 to 5 get 1 and those from 6 on get 2.
    a.Team.push_back(i == 0 ? 0 : i <= replay.Model().Parameters.Team1Count ? 1 : 2);
    a.Radius.push_back(last.Bodies[static_cast<std::size_t>(i)].Radius);
  }
  for (const record::GoalMark& g : replay.Goals()) {
    a.Goals.push_back({g.Tick, g.Half, g.Clock, g.Result, g.GoalsRight, g.GoalsLeft});
  }
  return a;
}

}  // namespace vfoot::python
