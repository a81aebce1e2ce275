#include <utility>

#include "match/match.h"

namespace vfoot {

namespace {

// The state's block, once per change of the state.
void Publish(Match& match) {
  FillSnapshot(match.Snapshot, match.Model, match.World);
  // The next step takes its first headings from these same velocities: it
  // reuses the ones just computed.
  match.Snapshot.CopyHeadings(match.Workspace.Headings(match.Model.Parameters.Count), match.Model.Parameters.Count);
}

}  // namespace

Match::Match(MatchModel model, vfoot::World world, int32_t seedUsed)
    : Model(std::move(model)), World(std::move(world)), SeedUsed(seedUsed) {
  RequireModelBodies(Model, World);
  const int32_t count = Model.Parameters.Count;
  Workspace.Reserve(count, Model.Parameters.MaxDepth);
  Snapshot.Allocate(count);
  Collector.Reserve(count);
  Commands.assign(static_cast<std::size_t>(count > 0 ? count : 0), RobotCommand{});
  Publish(*this);
}

int32_t MatchTick(Match& match, double dt) {
  CollectCommands(match.Snapshot, match.Agents, match.Hand, match.World.Tick + 1, match.Collector,
                  match.Commands.data(), match.Faults);
  const int32_t result = Step(match.Model, match.World, match.Commands.data(), match.Workspace, dt);
  Publish(match);
  return result;
}

void Restore(Match& match, const World& world) {
  RequireModelBodies(match.Model, world);
  match.World = world;
  Publish(match);
}

void KickoffReset(Match& match) {
  KickoffReset(match.Model, match.World);
  Publish(match);
}

}  // namespace vfoot
