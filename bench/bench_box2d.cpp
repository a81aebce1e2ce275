// The default match stepped by Box2D beside our own step, in the same run:
// the same eleven discs (radii and masses of the match), a field with goal
// mouths and posts, the same restitution, no gravity, and the same agent
// libraries, which read a block in our layout filled from the Box2D bodies.
// Each engine plays a whole match (agents and physics) and then replays the
// commands it was given with the physics alone; the ratios close the run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "agents/agents.h"
#include "agents/collect_commands.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "sim/field.h"

namespace vfoot {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<Match> LoadDefaultMatch() {
  LoadOptions options;
  options.Seed = 1;
  return LoadMatch(VFOOT_MATCH_DIR, options);
}

const AgentTable& DefaultAgents() {
  static const AgentTable agents = LoadAgents(VFOOT_MATCH_DIR);
  return agents;
}

// Best whole-match times of each benchmark, for the closing ratios.
struct Best {
  double VfootWhole = 0, Box2dWhole = 0, VfootPhysics = 0, Box2dPhysics = 0;
};
Best best;

void Keep(double& slot, double seconds) {
  if (slot == 0 || seconds < slot) slot = seconds;
}

// Commands of every tick of one match, body by body.
struct Recording {
  int64_t Ticks = 0;
  int32_t Goals = 0;
  int32_t Count = 0;
  std::vector<RobotCommand> Commands;
  const RobotCommand* At(int64_t tick) const { return Commands.data() + tick * Count; }
};

// Our default match, played once with its agents, with the commands kept.
const Recording& VfootRecording() {
  static const Recording recording = [] {
    Recording r;
    auto match = LoadDefaultMatch();
    InProcessTeams teams(DefaultAgents());
    match->Agents = teams.Seats();
    r.Count = match->Model.Parameters.Count;
    while (match->World.State.Half < 3) {
      if (MatchTick(*match) != 0) ++r.Goals;
      r.Commands.insert(r.Commands.end(), match->Commands.begin(), match->Commands.end());
      ++r.Ticks;
    }
    return r;
  }();
  return recording;
}

// Collision groups: the goal-line bars across the mouths stop robots only,
// as our robots bounce on the whole goal line and the ball passes a mouth.
constexpr uint16 BallBits = 0x2;
constexpr uint16 RobotBits = 0x4;
constexpr uint16 WallBits = 0x8;

// The match on Box2D: bodies driven as ours are (turn and accelerate under
// the limits, the ball slowed by its friction factor), contacts left to the
// engine, a goal puts every body back on its start spot.
class Box2dMatch {
 public:
  explicit Box2dMatch(const Match& model)
      : model_(model.Model), mirror_(model.World), block_(model.Model.Parameters.Count),
        commands_(model.Commands.size()) {
    const FieldGeometry& field = model_.Field;
    const double hl = game_.HalfLength;
    const double w = game_.Width;
    b2BodyDef ground;
    b2Body* walls = world_.CreateBody(&ground);
    auto edge = [&](double x1, double y1, double x2, double y2, uint16 mask) {
      b2EdgeShape shape;
      shape.SetTwoSided(b2Vec2(float(x1), float(y1)), b2Vec2(float(x2), float(y2)));
      Attach(walls, shape, 0, WallBits, mask);
    };
    edge(-hl, 0, hl, 0, BallBits | RobotBits);
    edge(-hl, w, hl, w, BallBits | RobotBits);
    for (double x : {-hl, hl}) {
      edge(x, 0, x, field.MouthLow, BallBits | RobotBits);
      edge(x, field.MouthHigh, x, w, BallBits | RobotBits);
      edge(x, field.MouthLow, x, field.MouthHigh, RobotBits);
    }
    for (const Post post : BouncePostOrder) {
      b2CircleShape shape;
      shape.m_p = b2Vec2(float(field.Centre(post).X), float(field.Centre(post).Y));
      shape.m_radius = float(PostRadius);
      Attach(walls, shape, 0, WallBits, BallBits | RobotBits);
    }
    for (int32_t i = 0; i < game_.Count; ++i) {
      const GameObject& body = mirror_.Bodies[i];
      const bool ball = body.Kind == 'b';
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.position = b2Vec2(float(body.X), float(body.Y));
      b2Body* created = world_.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = float(body.Radius);
      const double density = body.Mass / (b2_pi * body.Radius * body.Radius);
      const double e = ball ? game_.BallElasticity : game_.RobotElasticity;
      Attach(created, shape, e, ball ? BallBits : RobotBits, WallBits | BallBits | RobotBits, density);
      bodies_.push_back(created);
      heading_.push_back(std::atan2(body.Vy, body.Vx));
    }
  }

  // One tick with the agents: the block from the Box2D bodies, their
  // commands, the step.
  void Tick(const std::array<TeamAgent*, 2>& agents, int64_t tick) {
    Mirror();
    FillSnapshot(block_, model_, mirror_);
    CollectCommands(block_, agents, hand_, tick, collector_, commands_.data(), faults_);
    StepPhysics(commands_.data());
  }

  void StepPhysics(const RobotCommand* commands) {
    Drive(commands);
    world_.Step(float(StepSeconds), 8, 3);
    if (Goal()) {
      Kickoff();
      ++goals_;
    }
  }

  int32_t Goals() const { return goals_; }

  const std::vector<RobotCommand>& Commands() const { return commands_; }

 private:
  static void Attach(b2Body* body, const b2Shape& shape, double restitution, uint16 category,
                     uint16 mask, double density = 0) {
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = float(density);
    fixture.friction = 0;
    fixture.restitution = float(restitution);
    fixture.restitutionThreshold = 0.01f;  // slow contacts bounce too, as ours do
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    body->CreateFixture(&fixture);
  }

  // Our bodies as the Box2D ones are now, resting ones with their heading.
  void Mirror() {
    for (int32_t i = 0; i < game_.Count; ++i) {
      GameObject& body = mirror_.Bodies[i];
      const b2Vec2 p = bodies_[i]->GetPosition();
      const b2Vec2 v = bodies_[i]->GetLinearVelocity();
      body.X = p.x;
      body.Y = p.y;
      body.Vx = v.x;
      body.Vy = v.y;
      if (v.x == 0 && v.y == 0) {
        body.Vx = heading_[i];
        body.Vy = RestMarker;
      }
    }
  }

  void Drive(const RobotCommand* commands) {
    const double dt = StepSeconds;
    const int32_t robots = 2 * ((game_.Count - 1) / 2);
    for (int32_t i = 0; i < game_.Count; ++i) {
      b2Body* body = bodies_[i];
      const b2Vec2 v = body->GetLinearVelocity();
      if (i == 0 || i > robots) {
        body->SetLinearVelocity(float(game_.BallFriction) * v);
        continue;
      }
      std::memcpy(mirror_.Bodies[i].Label, commands[i].Label, sizeof commands[i].Label);
      const double omega = std::clamp(commands[i].Turn / dt, -game_.MaxOmega, game_.MaxOmega);
      const double accel = std::clamp(commands[i].Accel / dt / dt, -game_.MaxAccel, game_.MaxAccel);
      double speed = std::min<double>(v.Length(), game_.MaxRobotSpeed);
      if (v.x != 0 || v.y != 0) heading_[i] = std::atan2(v.y, v.x);
      heading_[i] += dt * omega;
      speed = std::clamp(speed + dt * accel, 0.0, game_.MaxRobotSpeed);
      body->SetLinearVelocity(b2Vec2(float(speed * std::cos(heading_[i])), float(speed * std::sin(heading_[i]))));
    }
  }

  bool Goal() const {
    const b2Vec2 ball = bodies_[0]->GetPosition();
    const double reach = game_.HalfLength - mirror_.Bodies[0].Radius;
    return std::abs(ball.x) >= reach && model_.Field.InMouth(ball.y);
  }

  void Kickoff() {
    for (int32_t i = 0; i < game_.Count; ++i) {
      bodies_[i]->SetTransform(b2Vec2(float(face_.StartX[i]), float(face_.StartY[i])), 0);
      bodies_[i]->SetLinearVelocity(b2Vec2(0, 0));
    }
  }

  b2World world_{b2Vec2(0, 0)};
  const MatchModel model_;
  const MatchParameters& game_ = model_.Parameters;
  const Face& face_ = model_.Formation;
  World mirror_;  // the bodies mirrored from Box2D
  WorldSnapshot block_;
  std::vector<b2Body*> bodies_;
  std::vector<double> heading_;
  HandControl hand_;
  CommandCollector collector_;
  std::vector<RobotCommand> commands_;
  std::array<TeamFaults, 2> faults_;
  int32_t goals_ = 0;
};

// The Box2D match played once with the agents, its commands kept.
const Recording& Box2dRecording() {
  static const Recording recording = [] {
    Recording r;
    auto model = LoadDefaultMatch();
    Box2dMatch match(*model);
    InProcessTeams teams(DefaultAgents());
    r.Count = model->Model.Parameters.Count;
    const AgentCallScope agentCalls;
    for (r.Ticks = 0; r.Ticks < VfootRecording().Ticks; ++r.Ticks) {
      match.Tick(teams.Seats(), r.Ticks + 1);
      r.Commands.insert(r.Commands.end(), match.Commands().begin(), match.Commands().end());
    }
    r.Goals = match.Goals();
    return r;
  }();
  return recording;
}

// One whole match of an engine with the agents or, physics only, the
// commands of its own recorded match replayed. Returns the seconds it took.
double VfootMatchRun(bool physicsOnly) {
  const Recording& recording = VfootRecording();
  auto match = LoadDefaultMatch();
  InProcessTeams teams(DefaultAgents());
  match->Agents = teams.Seats();
  const Clock::time_point start = Clock::now();
  if (physicsOnly) {
    for (int64_t t = 0; t < recording.Ticks; ++t) {
      Step(match->Model, match->World, recording.At(t), match->Workspace, StepSeconds);
    }
  } else {
    while (match->World.State.Half < 3) MatchTick(*match);
  }
  return SecondsSince(start);
}

double Box2dMatchRun(bool physicsOnly) {
  const Recording& recording = Box2dRecording();
  auto model = LoadDefaultMatch();
  auto match = std::make_unique<Box2dMatch>(*model);
  InProcessTeams teams(DefaultAgents());
  const Clock::time_point start = Clock::now();
  for (int64_t t = 0; t < recording.Ticks; ++t) {
    if (physicsOnly) match->StepPhysics(recording.At(t));
    else match->Tick(teams.Seats(), t + 1);
  }
  return SecondsSince(start);
}

// The two engines take turns within each iteration, so that a busy machine
// slows both alike; the counters give each one's best and their ratio.
template <bool PhysicsOnly>
void SideBySide(benchmark::State& state) {
  const AgentCallScope agentCalls;
  double& ours = PhysicsOnly ? best.VfootPhysics : best.VfootWhole;
  double& theirs = PhysicsOnly ? best.Box2dPhysics : best.Box2dWhole;
  for (auto _ : state) {
    Keep(ours, VfootMatchRun(PhysicsOnly));
    Keep(theirs, Box2dMatchRun(PhysicsOnly));
  }
  state.counters["vfoot_ms"] = ours * 1e3;
  state.counters["box2d_ms"] = theirs * 1e3;
  state.counters["box2d/vfoot"] = theirs / ours;
}

BENCHMARK(SideBySide<false>)->Name("DefaultMatch/whole")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SideBySide<true>)->Name("DefaultMatch/physics")->Unit(benchmark::kMillisecond)->Iterations(5);

void PrintRatio(const char* what, double box2d, double ours) {
  if (box2d > 0 && ours > 0) {
    std::printf("Box2D / vfoot, %s: %.2fx (%.1f ms / %.1f ms, best of each)\n", what, box2d / ours,
                box2d * 1e3, ours * 1e3);
  }
}

}  // namespace
}  // namespace vfoot

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using vfoot::best;
  vfoot::PrintRatio("whole match", best.Box2dWhole, best.VfootWhole);
  vfoot::PrintRatio("physics only", best.Box2dPhysics, best.VfootPhysics);
  std::printf("goals in %lld ticks: vfoot %d, Box2D %d\n", static_cast<long long>(vfoot::VfootRecording().Ticks),
              vfoot::VfootRecording().Goals, vfoot::Box2dRecording().Goals);
  return 0;
}
