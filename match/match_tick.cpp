#include "match/match.h"

namespace vfoot {

Match::Match(int32_t count) : World(count), Face(count) {}

int32_t MatchTick(Match& match, double dt) {
  CollectCommands(match.Game, match.Agents, match.Hand, match.Tick + 1, match.Collector,
                  match.Commands.data(), match.Faults);
  const int32_t result = Step(match.Face, match, match.Commands.data(), match.Workspace, dt);
  FillSnapshot(match.Snapshot, match.Game);
  // The next tick's agent view and first step take headings from these same
  // velocities: they reuse the ones just computed.
  match.Collector.View.RememberMotionOf(match.Snapshot);
  match.Snapshot.CopyHeadings(match.Workspace.Headings(match.Game.Count), match.Game.Count);
  return result;
}

}  // namespace vfoot
