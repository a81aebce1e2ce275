/*
 * Keeps a tournament's plan and results on disk, so that it can be stopped and taken up again.
 * Start prepares the folders and settles a new plan against a saved one; after that, results are
 * written and loaded one file per match. An absent file means work not yet done. An unreadable
 * plan stops everything, whereas an unreadable result just counts as not played.
 */
#include "tournament/out_dir.h"


#include "config/regular_file.h"
#include "output/output_file.h"
#include "tournament/resume_check.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

// A file the tournament writes itself, read whole. Not there is no fault but
// work not yet done: Text and Problem both empty. Anything else that stops
// the read is named in Problem.
struct OwnFile {
  std::optional<std::string> Text;
  std::string Problem;
};

OwnFile ReadOwnFile(const fs::path& path) {
  RegularFile file(path);
  OwnFile read;
  std::string text;
  if (file.IsOpen() && file.ReadRest(text)) {
    read.Text = std::move(text);
  } else if (!file.Missing()) {
    read.Problem = file.Problem();
  }
  return read;
}

}  // namespace

// Turns the output layer's error into WriteError, the type that callers in this namespace expect.
void WriteFileAtomically(const fs::path& path, const std::string& bytes) {
  try {
    output::WriteWhole(path, bytes);
  } catch (const output::OutputError& e) {
    throw WriteError(e.what());
  }
}

// Made absolute once, so a later change of working directory does not move the tournament.
OutDir::OutDir(fs::path root) : root_(fs::absolute(std::move(root)).lexically_normal()) {}

std::optional<Plan> OutDir::Start(Plan& plan) const {
  std::error_code error;
  fs::create_directories(root_ / "matches", error);
  // A successful call clears `error`, so going on after a failure could lose it.
  if (!error) fs::create_directories(root_ / "recordings", error);
  if (error) throw WriteError("cannot make " + root_.string() + ": " + error.message());
  const std::optional<std::string> saved = PlanText();
  std::optional<Plan> old;
  if (saved) {
    old = ParsePlan(*saved);
    // The refusal comes before the plan is changed or written, so a tournament that does not fit
    // leaves the saved plan as it was.
    if (const std::string refusal = ResumeRefusal(*old, plan, root_.string()); !refusal.empty()) {
      throw TournamentError(refusal);
    }
    // Outside round-robin the saved match list replaces the caller's, so writing the plan below
    // cannot drop matches recorded earlier. The caller sees the change in `plan`.
    if (plan.Settings.Format != Format::RoundRobin) plan.Matches = old->Matches;
  }
  const std::string text = PlanToJson(plan).dump(2) + "\n";
  // Resuming writes nothing before the first match ends.
  if (saved != text) WriteFileAtomically(PlanFile(), text);
  return old;
}

void OutDir::SavePlan(const Plan& plan) const { WriteFileAtomically(PlanFile(), PlanToJson(plan).dump(2) + "\n"); }

Plan OutDir::LoadPlan() const {
  const std::optional<std::string> saved = PlanText();
  if (!saved) throw TournamentError(root_.string() + " holds no tournament (no tournament.json): run plan first");
  return ParsePlan(*saved);
}

std::optional<std::string> OutDir::PlanText() const {
  OwnFile plan = ReadOwnFile(PlanFile());
  // Were this passed over, Start would take an unreadable plan for a missing one and write a new
  // plan in its place.
  if (!plan.Problem.empty()) throw TournamentError("cannot read " + PlanFile().string() + ": " + plan.Problem);
  return std::move(plan.Text);
}

Plan OutDir::ParsePlan(const std::string& text) const {
  try {
    return PlanFromJson(text);
  } catch (const TournamentError& e) {
    throw TournamentError(PlanFile().string() + ": " + e.what());
  }
}

std::optional<MatchResult> OutDir::LoadResult(const Plan& plan, const MatchJob& job,
                                              std::vector<std::string>* unreadable) const {
  const fs::path file = ResultFile(job.Id);
  const OwnFile read = ReadOwnFile(file);
  if (!read.Text && read.Problem.empty()) return std::nullopt;  // not played yet
  // A read problem and a line that does not parse both end as nullopt here, and so are listed
  // alike in `unreadable`.
  auto result = read.Text ? ParseResultLine(*read.Text) : std::nullopt;
  // Only a result of this very match counts; anything else is played again.
  if (!result || result->Id != job.Id || result->Team1 != plan.Entrants[job.Team1].Name ||
      result->Team2 != plan.Entrants[job.Team2].Name || result->Seed != job.Seed) {
    if (unreadable) unreadable->push_back(file.string());
    return std::nullopt;
  }
  return result;
}

// Matches without a usable result have no entry, so look ids up rather than expecting one for each
// job.
std::map<std::string, MatchResult> OutDir::LoadResults(const Plan& plan, std::vector<std::string>* unreadable) const {
  std::map<std::string, MatchResult> results;
  for (const MatchJob& job : plan.Matches) {
    if (auto result = LoadResult(plan, job, unreadable)) results.emplace(job.Id, std::move(*result));
  }
  return results;
}

void OutDir::WriteResult(const MatchResult& result) const {
  WriteFileAtomically(ResultFile(result.Id), ResultLine(result) + "\n");
}

}  // namespace vfoot::tournament
