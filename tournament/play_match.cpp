#include "tournament/play_match.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "tournament/child_process.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// For a runner that only plays the folder's own Team1/Team2 libraries: a
// scratch folder seeing the match folder's files, with the two entrants'
// libraries in the agents' places.
class SeatFolder {
 public:
  SeatFolder(const std::string& matchDir, const std::string& team1, const std::string& team2) {
    std::string pattern = (fs::temp_directory_path() / "vfoot-seats-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(matchDir, error)) {
      const std::string name = Lower(entry.path().filename().string());
      if (name.starts_with("team1.") || name.starts_with("team2.")) {
        if (!name.ends_with(".cfg")) continue;
      }
      fs::create_symlink(entry.path(), path_ / entry.path().filename(), error);
    }
    fs::create_symlink(team1, path_ / "Team1.dll", error);
    fs::create_symlink(team2, path_ / "Team2.dll", error);
  }
  ~SeatFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

Runner FindRunner(const std::string& program) {
  Runner runner;
  runner.Program = program;
  const ChildOutcome help = RunChild({program, "--help"});
  runner.TeamPaths = help.Out.find("--team1") != std::string::npos;
  runner.Record = help.Out.find("--record") != std::string::npos;
  return runner;
}

std::string ProgramBesideUs(const std::string& name) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / name).string();
}

MatchResult PlayMatch(const Plan& plan, const MatchJob& job, const OutDir& out, const Runner& runner,
                      const std::function<void(pid_t)>& started) {
  const Entrant& one = plan.Entrants[job.Team1];
  const Entrant& two = plan.Entrants[job.Team2];
  for (const Entrant* e : {&one, &two}) {
    std::string now;
    try {
      now = Sha256OfFile(e->Library);
    } catch (const TournamentError& error) {
      return FailedResult(plan, job, error.what());
    }
    if (now != e->Sha256) {
      return FailedResult(plan, job, "the library of " + e->Name + " (" + e->Library +
                                         ") has changed since the tournament was planned");
    }
  }

  std::vector<std::string> args = {runner.Program};
  std::unique_ptr<SeatFolder> seats;
  if (runner.TeamPaths) {
    args.insert(args.end(), {plan.Settings.MatchDir, "--team1", one.Library, "--team2", two.Library});
  } else {
    seats = std::make_unique<SeatFolder>(plan.Settings.MatchDir, one.Library, two.Library);
    args.push_back(seats->Path().string());
  }
  args.insert(args.end(), {"--seed", std::to_string(job.Seed), "--json"});
  if (plan.Settings.Ticks) args.insert(args.end(), {"--ticks", std::to_string(*plan.Settings.Ticks)});
  const fs::path recording = out.Root() / OutDir::RecordingName(job.Id);
  std::error_code error;
  fs::remove(recording, error);
  if (runner.Record) args.insert(args.end(), {"--record", recording.string()});

  const ChildOutcome run = RunChild(args, started);
  if (!run.Exited || run.Status != 0) {
    std::string reason = "vfoot-match " + DescribeEnd(run);
    if (const std::string last = LastLine(run.Err); !last.empty()) reason += ": " + last;
    return FailedResult(plan, job, reason);
  }
  std::string why;
  auto result = ResultFromRunner(plan, job, run.Out, why);
  if (!result) return FailedResult(plan, job, "vfoot-match: " + why);
  if (fs::exists(recording)) result->Recording = OutDir::RecordingName(job.Id);
  return *result;
}

}  // namespace vfoot::tournament
