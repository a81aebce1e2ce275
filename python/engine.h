// One match as the Python module drives it: loaded from a match folder, its
// teams played by agent libraries or steered by the caller, stepped a tick
// at a time, saved, restored, hashed and recorded. This is the only file of
// the module that uses the match, agent and sandbox layers; everything else
// (the bindings, the batch of matches) goes through it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "agents/team_faults.h"
#include "python/saved_match.h"
#include "python/steered_team.h"

namespace vfoot {
struct Match;
struct World;
class WorldSnapshot;
class TeamAgent;
class LibraryAgent;
namespace sandbox {
class SeatedTeams;
}
namespace record {
class Recorder;
}
}  // namespace vfoot

namespace vfoot::python {

// A team library that cannot be played (not found, not loadable, no entry
// point); what() gives the reason as the runner does.
class AgentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EngineSetup {
  std::filesystem::path Folder;
  std::optional<int32_t> Seed;  // replaces the folder's seed
  // Each team's library; none: the team is steered by the caller.
  std::array<std::optional<std::filesystem::path>, 2> Libraries;
  bool Sandboxed = false;
  std::filesystem::path HostProgram;  // the agent host, for the sandbox
};

// One body as Python reads it (a numpy structured record): velocity zero at
// rest, heading as agents see it, in (0, 2pi]; team 0 for the ball.
struct BodyRow {
  double X, Y, Vx, Vy, Heading, Radius;
  int32_t Team;
  int32_t Unused;
};

// What a finished tick did, for the caller's bookkeeping.
struct TickResult {
  int32_t Goal = 0;  // 0, 1 (right goal: team 1 scored), 2 (left goal: team 2 scored)
  int32_t NonFinite = 0;  // steered robots whose command was NaN or infinite
};

class Engine {
 public:
  // Loads the match and seats its teams. Throws ConfigError or AgentError.
  explicit Engine(const EngineSetup& setup);
  // A copy of `prototype`'s model and state with teams of its own: the
  // steered ones steered, library ones played in this process by the
  // prototype's loaded libraries (trusted). For a batch of matches; the
  // prototype must be Copyable(). The copies call one loaded library, so
  // whatever state the library keeps of its own is shared by all of them;
  // copies may be stepped on different threads at once.
  struct CopyOf {
    const Engine& Prototype;
  };
  explicit Engine(CopyOf copy);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // True when every team is steered or plays a library in this process,
  // which copies can share (not a Python agent, a program or the sandbox).
  bool Copyable() const;

  int32_t BodyCount() const;
  int32_t RobotsPerTeam() const;
  // Robots steered by the caller, team 1's first (in body order).
  const std::vector<int32_t>& SteeredRobots() const { return steeredRobots_; }
  bool Steered(int team) const { return !setup_.Libraries[team - 1].has_value(); }
  int32_t SeedUsed() const;

  // One tick. turn[j], accel[j] (per-step units) are steered robot j's
  // commands; labels, when given, five bytes per steered robot for their
  // labels. A non-finite command gives its robot zero commands, counted as
  // an agent fault.
  TickResult Tick(const double* turn, const double* accel, const char* labels);
  // A fresh match with `seed` (the kickoff formation, clock 0, half 1); seed
  // 0, as in a match folder, takes a fresh seed (SeedUsed says which).
  void Reset(int32_t seed);

  bool Over() const;
  int64_t TickCount() const;
  int16_t Half() const;
  double Clock() const;
  int32_t GoalsRight() const;
  int32_t GoalsLeft() const;
  const World& State() const;
  const WorldSnapshot& Block() const;
  uint64_t StateHash() const;
  const std::array<TeamFaults, 2>& Faults() const;
  // The goals of the match so far (kept in a save too).
  const std::vector<GoalRecord>& Goals() const { return goals_; }
  // The match with its model, for drawing it.
  const Match& View() const { return *match_; }
  const std::filesystem::path& Folder() const { return setup_.Folder; }
  // Why the library team `team` has no agent ("" when it has one).
  std::string Problem(int team) const;

  // The whole state as bytes, and back. Restore throws std::invalid_argument
  // for bytes that are no save of this match's model or are damaged, and
  // leaves the match as it was.
  std::string Save() const;
  void Restore(std::string_view bytes);

  // Writes every body into rows[0..BodyCount()).
  void WriteBodies(BodyRow* rows) const;

  // Records the match from now on into `file` (the match must stand at its
  // kickoff, tick 0). Throws std::invalid_argument or record::RecordError.
  void StartRecording(const std::filesystem::path& file);
  // Closes the recording, if any; throws record::RecordError when writing failed.
  void StopRecording();
  bool Recording() const { return recorder_ != nullptr; }

 private:
  void SeatSteered();

  EngineSetup setup_;
  std::unique_ptr<Match> match_;
  std::unique_ptr<sandbox::SeatedTeams> teams_;           // the seating of a single match
  std::array<std::unique_ptr<LibraryAgent>, 2> copies_;   // a batch copy's own library agents
  std::array<void*, 2> entries_{};                        // the loaded entry points, for copies
  bool containedCalls_ = false;  // a team is a library called in this process
  std::array<SteeredTeam, 2> steered_;
  std::vector<int32_t> steeredRobots_;
  std::vector<GoalRecord> goals_;
  std::unique_ptr<record::Recorder> recorder_;
};

}  // namespace vfoot::python
