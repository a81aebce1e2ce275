// The output folder of a tournament: the plan, one result file per finished
// match (written whole or not at all), the recordings and the standings.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tournament/match_result.h"
#include "tournament/plan.h"

namespace vfoot::tournament {

// Writing failed (disk full, permissions): whatever was there before is
// untouched.
struct WriteError : TournamentError {
  using TournamentError::TournamentError;
};

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk
// and renames it over `path`: readers and a power cut see the old file or the
// whole new one. Throws WriteError.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

class OutDir {
 public:
  explicit OutDir(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path PlanFile() const { return root_ / "tournament.json"; }
  std::filesystem::path ResultFile(const std::string& id) const { return root_ / "matches" / (id + ".json"); }
  // Relative to the root, as the report links it.
  static std::string RecordingName(const std::string& id) { return "recordings/" + id + ".vfr"; }
  // The match's page, made from its recording (cli/tournament_pages.h).
  static std::string ViewerName(const std::string& id) { return "viewer/" + id + ".html"; }

  // Creates the folder and writes the plan; when the folder already holds a
  // plan, it must be the same tournament (ResumeRefusal) and is returned,
  // and `plan` takes over the rounds it had paired (a Swiss or ladder
  // tournament). Throws TournamentError.
  std::optional<Plan> Start(Plan& plan) const;
  Plan LoadPlan() const;
  // Writes the plan again, after rounds were paired (ExtendSchedule).
  void SavePlan(const Plan& plan) const;

  // The result that came back for `job`, if any. A file that is there but
  // holds no result of this match counts as none, and `unreadable` (when
  // given) is told its path.
  std::optional<MatchResult> LoadResult(const Plan& plan, const MatchJob& job,
                                        std::vector<std::string>* unreadable = nullptr) const;
  // The results that came back for matches of `plan`, by match id.
  std::map<std::string, MatchResult> LoadResults(const Plan& plan,
                                                 std::vector<std::string>* unreadable = nullptr) const;
  void WriteResult(const MatchResult& result) const;

 private:
  // The saved plan's text, nullopt when there is none; throws
  // TournamentError naming a plan that is there but cannot be read.
  std::optional<std::string> PlanText() const;
  Plan ParsePlan(const std::string& text) const;

  std::filesystem::path root_;
};

}  // namespace vfoot::tournament
