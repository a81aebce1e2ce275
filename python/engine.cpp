/*
 * Runs one match tick by tick for a caller that can steer a team itself while library agents play
 * the other. The constructor loads the match, seats the agents and hooks the steered teams into
 * the same agent slots, so one tick function serves both kinds. Tick hands the caller's numbers to
 * the steered slots, advances the world, then notes goals and feeds the recorder. Reset and
 * Restore replace the world in place and end a running recording. A copy shares the prototype's
 * agent entry points instead of seating teams again.
 */
#include "python/engine.h"

#include <cstring>
#include <optional>
#include <random>

#include "agents/agents.h"
#include "agents/library_agent.h"
#include "config/printable.h"
#include "match/match.h"
#include "protocol/snapshot.h"
#include "record/recorder.h"
#include "sandbox/seat_teams.h"
#include "sim/state_hash.h"

namespace vfoot::python {

namespace {

// Seed 0 stands for a fresh one, as in a match folder.
uint32_t FreshSeed() {
  std::random_device entropy;
  const uint32_t seed = entropy();
  // A draw of 0 becomes 1, since 0 would again read as a request for a fresh seed.
  return seed != 0 ? seed : 1u;
}


}  // namespace

Engine::Engine(const EngineSetup& setup) : setup_(setup) {
  LoadOptions load;
  load.Seed = setup.Seed;
  load.SeedForZero = FreshSeed();
  std::vector<std::string> warnings;
  load.Warnings = &warnings;  // a script sees no warning lines on its standard error
  match_ = LoadMatch(setup.Folder, load);

  sandbox::SeatOptions seat;
  seat.Sandboxed = setup.Sandboxed;
  seat.Sandbox.HostProgram = setup.HostProgram;
  for (int t = 0; t < 2; ++t) {
    seat.Given[t] = setup.Libraries[t];
    // Only a team with a library is seated; when neither has one, teams_ stays null and the other
    // methods test for that.
    seat.Seat[t] = setup.Libraries[t].has_value();
  }
  if (seat.Seat[0] || seat.Seat[1]) {
    try {
      teams_ = std::make_unique<sandbox::SeatedTeams>(setup.Folder, match_->Model.Parameters.Count, seat);
    } catch (const std::runtime_error& e) {
      throw AgentError(e.what());
    }
    const AgentTable& table = teams_->Table();
    for (int t = 0; t < 2; ++t) {
      // Problem is empty for a steered team, so only a team that should have an agent can stop the
      // construction here.
      if (const std::string problem = Problem(t + 1); !problem.empty()) {
        throw AgentError("team " + std::to_string(t + 1) + " has no agent: " + problem);
      }
    }
    entries_ = {reinterpret_cast<void*>(table.Teams[0].Entry), reinterpret_cast<void*>(table.Teams[1].Entry)};
    const auto seats = teams_->Seats();
    for (int t = 0; t < 2; ++t) {
      if (!seats[t]) continue;
      match_->Agents[t] = seats[t];
      // True once a team's entry point is called directly in this process; a sandboxed team, or
      // one without an entry, does not set it.
      containedCalls_ = containedCalls_ || (!setup.Sandboxed && table.Teams[t].Entry != nullptr);
    }
  }
  SeatSteered();
}

// Call only when the prototype is Copyable: each library team gets a new LibraryAgent around the
// prototype's entry pointer. The copy has no teams_ of its own, so the code behind those pointers
// must stay loaded while it plays.
Engine::Engine(CopyOf copy) : setup_(copy.Prototype.setup_), entries_(copy.Prototype.entries_) {
  const Match& prototype = *copy.Prototype.match_;
  match_ = std::make_unique<Match>(prototype.Model, prototype.World, prototype.SeedUsed);
  match_->Faults = prototype.Faults;
  for (int t = 0; t < 2; ++t) {
    if (!setup_.Libraries[t]) continue;
    copies_[t] = std::make_unique<LibraryAgent>(reinterpret_cast<AgentEntry>(entries_[t]));
    match_->Agents[t] = copies_[t].get();
    containedCalls_ = true;
  }
  SeatSteered();
}

bool Engine::Copyable() const {
  for (int t = 0; t < 2; ++t) {
    if (setup_.Libraries[t] && (setup_.Sandboxed || entries_[t] == nullptr)) return false;
  }
  return true;
}

Engine::~Engine() {
  if (recorder_) {
    // An exception leaving a destructor would end the process.
    try {
      recorder_->Finish(*match_);
    } catch (...) {
      // Nobody is left to tell: the file says it ends early.
    }
  }
  if (teams_) teams_->Finish(match_->Faults, match_->World.Tick);
}

void Engine::SeatSteered() {
  // Room for the goals of any real match, so that a tick allocates nothing.
  goals_.reserve(256);
  const int32_t k = RobotsPerTeam();
  steeredRobots_.clear();
  for (int t = 0; t < 2; ++t) {
    if (!Steered(t + 1)) continue;
    match_->Agents[t] = &steered_[t];
    // Body 0 belongs to no team. With 11 bodies k is 5, so team 1 holds 1 to 5 and team 2 holds 6
    // to 10.
    for (int32_t i = 1; i <= k; ++i) steeredRobots_.push_back(t * k + i);
  }
  match_->Hand.HandNumber = -1;
}

int32_t Engine::BodyCount() const { return match_->Model.Parameters.Count; }
int32_t Engine::RobotsPerTeam() const { return (match_->Model.Parameters.Count - 1) / 2; }
int32_t Engine::SeedUsed() const { return match_->SeedUsed; }
bool Engine::Over() const { return match_->World.State.Half >= 3; }
int64_t Engine::TickCount() const { return match_->World.Tick; }
int16_t Engine::Half() const { return match_->World.State.Half; }
double Engine::Clock() const { return match_->World.State.Clock; }
int32_t Engine::GoalsRight() const { return match_->World.State.GoalsRight; }
int32_t Engine::GoalsLeft() const { return match_->World.State.GoalsLeft; }
const World& Engine::State() const { return match_->World; }
const WorldSnapshot& Engine::Block() const { return match_->Snapshot; }
uint64_t Engine::StateHash() const { return vfoot::StateHash(match_->World); }
const std::array<TeamFaults, 2>& Engine::Faults() const { return match_->Faults; }

std::string Engine::Problem(int team) const {
  if (!teams_ || Steered(team)) return "";
  const AgentTable& table = teams_->Table();
  return Printable(table.Teams[team - 1].Problem);
}

TickResult Engine::Tick(const double* turn, const double* accel, const char* labels) {
  const int32_t k = RobotsPerTeam();
  int32_t j = 0;
  for (int t = 0; t < 2; ++t) {
    if (!Steered(t + 1)) continue;
    // The caller's arrays are packed: j moves on only past steered teams. With k = 5 and both
    // steered, team 2 reads from turn[5] and labels[25]; steered alone, it reads from index 0.
    steered_[t].Give(turn + j, accel + j, labels ? labels + 5 * j : nullptr);
    j += k;
  }
  // Both teams' calls under one opening of the containment, not one each.
  std::optional<AgentCallScope> calls;
  if (containedCalls_) calls.emplace();
  TickResult result;
  const MatchState& state = match_->World.State;
  // Half and clock are taken before the tick, which may change them; `state` is a reference, so
  // the score read below is the one after it.
  const int16_t half = state.Half;
  const double clock = state.Clock + StepSeconds;
  result.Goal = MatchTick(*match_);
  if (result.Goal != 0) {
    goals_.push_back({match_->World.Tick, half, clock, result.Goal, state.GoalsRight, state.GoalsLeft});
  }
  if (recorder_) recorder_->Tick(*match_);
  for (int t = 0; t < 2; ++t) {
    if (Steered(t + 1)) result.NonFinite += steered_[t].NonFinite();
  }
  return result;
}

void Engine::Reset(int32_t seed) {
  // Comes first, so that the recorder finishes with the old match and not the new kickoff.
  StopRecording();
  Match& m = *match_;
  m.Faults = {};
  goals_.clear();
  // A negative seed wraps to unsigned here and is cast back for SeedUsed.
  const uint32_t used = seed != 0 ? static_cast<uint32_t>(seed) : FreshSeed();
  m.SeedUsed = static_cast<int32_t>(used);
  vfoot::Restore(m, Kickoff(m.Model, used));
}

std::string Engine::Save() const { return EncodeSave(match_->Model, match_->World, goals_); }

void Engine::Restore(std::string_view bytes) {
  // Decoding comes before anything is touched: if it throws, the match and its recording go on as
  // they were.
  SavedMatch saved = DecodeSave(bytes, match_->Model);
  StopRecording();
  vfoot::Restore(*match_, saved.State);
  goals_ = std::move(saved.Goals);
}

void Engine::WriteBodies(BodyRow* rows) const {
  const MatchParameters& game = match_->Model.Parameters;
  const WorldSnapshot& block = match_->Snapshot;
  for (int32_t i = 0; i < game.Count; ++i) {
    const GameObject& body = match_->World.Bodies[static_cast<std::size_t>(i)];
    // A resting body carries a marker in Vy, not a speed, so both components are reported as zero.
    const bool resting = body.Vy == RestMarker;
    BodyRow& row = rows[i];
    row.X = body.X;
    row.Y = body.Y;
    row.Vx = resting ? 0.0 : body.Vx;
    row.Vy = resting ? 0.0 : body.Vy;
    row.Heading = SnapshotHeading(block, static_cast<int16_t>(i));
    row.Radius = body.Radius;
    row.Team = i == 0 ? 0 : i <= game.Team1Count ? 1 : 2;
    row.Unused = 0;
  }
}

void Engine::StartRecording(const std::filesystem::path& file) {
  // Checked before StopRecording, so a refused call leaves a running recording alone.
  if (match_->World.Tick != 0) {
    throw std::invalid_argument("a recording starts at the kickoff: call record() before the first step or "
                                "right after reset()");
  }
  StopRecording();
  // Each team's agent as the runner records it: the seating's file name and
  // the digest of the bytes that play (a folder's or a script's too).
  std::array<record::RecordedLibrary, 2> libraries;
  if (teams_) libraries = record::RecordedAgents(teams_->Table(), {teams_->LibrarySha256(1), teams_->LibrarySha256(2)});
  for (int t = 0; t < 2; ++t) {
    if (!setup_.Libraries[t]) libraries[t] = {};  // steered from Python
  }
  recorder_ = std::make_unique<record::Recorder>(file, setup_.Folder, *match_, libraries);
}

void Engine::StopRecording() {
  if (!recorder_) return;
  // Moved out first, so recorder_ is already empty if Finish throws and the destructor does not
  // finish it a second time.
  std::unique_ptr<record::Recorder> recorder = std::move(recorder_);
  recorder->Finish(*match_);
}

}  // namespace vfoot::python
