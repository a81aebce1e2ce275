/*
 * Guards the link between a tournament and its match folder. DigestMatchFiles records a digest for
 * each configuration file, MatchFolderChange later compares the folder with that record, and
 * CheckMatchFolder has the runner start on the folder without playing. The first and last report
 * trouble by throwing TournamentError, while the comparison returns it as text.
 */
#include "tournament/match_folder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "config/find_file.h"
#include "config/match_file_names.h"
#include "tournament/child_process.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

// The runner's prefix says nothing here: the message is ours now.
std::string WithoutProgramName(std::string line) {
  // One prefix at most is cut: "vfoot: no rules" becomes "no rules", and a line with neither comes
  // back whole.
  for (const char* prefix : {"vfoot-match: ", "vfoot: "}) {
    if (line.starts_with(prefix)) return line.substr(std::string(prefix).size());
  }
  return line;
}

}  // namespace

MatchFileDigests DigestMatchFiles(const std::string& dir) {
  MatchFileDigests digests;
  for (const char* name : MatchFileNames) digests[name] = Sha256OfFile(FileIn(dir, name).string());
  return digests;
}

std::string MatchFolderChange(const std::string& dir, const MatchFileDigests& planned) {
  // Goes by the recorded names, in the map's sorted order, and stops at the first difference, so
  // later ones are not listed.
  for (const auto& [name, before] : planned) {
    const std::string path = FileIn(dir, name).string();
    std::string now;
    // A file that has gone or cannot be read counts as a change, so the error becomes the returned
    // text.
    try {
      now = Sha256OfFile(path);
    } catch (const TournamentError& e) {
      return std::string(e.what()) + " (a file of the match folder the tournament was planned with)";
    }
    if (now != before) {
      return path + " has changed since the tournament was planned: it has SHA-256 " + now +
             ", the results were played with " + before;
    }
  }
  return "";
}

void CheckMatchFolder(const std::string& runner, const std::string& dir, const Entrant& team1,
                      const Entrant& team2, const std::vector<std::string>& agents) {
  std::error_code error;
  if (!fs::exists(dir, error)) throw TournamentError("no match folder " + dir);
  if (!fs::is_directory(dir, error)) throw TournamentError("--match " + dir + " is not a folder");
  // The seed keeps the clock out of it; zero ticks play nothing.
  std::vector<std::string> args = {runner,           dir,         "--team1", team1.Library, "--team2",
                                   team2.Library,    "--seed",    "1",       "--ticks",     "0",
                                   "--json"};
  args.insert(args.end(), agents.begin(), agents.end());
  const ChildOutcome run = RunChild(args);
  if (run.Exited && run.Status == 0) return;
  std::string why = WithoutProgramName(LastLine(run.Err));
  // A runner that ended without a last line to quote is described by how it ended.
  if (why.empty()) why = "vfoot-match " + DescribeEnd(run);
  throw TournamentError("the match folder " + dir + " cannot be played: " + why);
}

}  // namespace vfoot::tournament
