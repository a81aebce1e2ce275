#include "tournament/match_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tournament/child_process.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The runner's prefix says nothing here: the message is ours now.
std::string WithoutProgramName(std::string line) {
  for (const char* prefix : {"vfoot-match: ", "vfoot: "}) {
    if (line.starts_with(prefix)) return line.substr(std::string(prefix).size());
  }
  return line;
}

// Opening a FIFO would wait for a writer.
std::string DigestOfRegularFile(const std::string& path) {
  std::error_code error;
  if (fs::exists(path, error) && !fs::is_regular_file(path, error)) {
    throw TournamentError("cannot read " + path + ": not a regular file");
  }
  return Sha256OfFile(path);
}

}  // namespace

std::string NormalFolder(const std::string& dir) {
  if (dir.empty()) return dir;
  std::error_code error;
  fs::path path = fs::absolute(dir, error);
  if (error) path = dir;
  path = path.lexically_normal();
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
  return path.string();
}

std::string MatchFilePath(const std::string& dir, const std::string& name) {
  std::error_code error;
  const fs::path exact = fs::path(dir) / name;
  if (fs::exists(exact, error)) return exact.string();
  std::vector<std::string> variants;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (SameIgnoringAsciiCase(entry, name)) variants.push_back(entry);
  }
  if (variants.empty()) return exact.string();
  return (fs::path(dir) / *std::min_element(variants.begin(), variants.end())).string();
}

MatchFileDigests DigestMatchFiles(const std::string& dir) {
  MatchFileDigests digests;
  for (const std::string& name : MatchConfigFiles) digests[name] = DigestOfRegularFile(MatchFilePath(dir, name));
  return digests;
}

std::string MatchFolderChange(const std::string& dir, const MatchFileDigests& planned) {
  for (const auto& [name, before] : planned) {
    const std::string path = MatchFilePath(dir, name);
    std::string now;
    try {
      now = DigestOfRegularFile(path);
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
                      const Entrant& team2, bool inProcess) {
  std::error_code error;
  if (!fs::exists(dir, error)) throw TournamentError("no match folder " + dir);
  if (!fs::is_directory(dir, error)) throw TournamentError("--match " + dir + " is not a folder");
  // The seed keeps the clock out of it; zero ticks play nothing.
  std::vector<std::string> args = {runner,           dir,         "--team1", team1.Library, "--team2",
                                   team2.Library,    "--seed",    "1",       "--ticks",     "0",
                                   "--json"};
  if (inProcess) args.push_back("--in-process");
  const ChildOutcome run = RunChild(args);
  if (run.Exited && run.Status == 0) return;
  std::string why = WithoutProgramName(LastLine(run.Err));
  if (why.empty()) why = "vfoot-match " + DescribeEnd(run);
  throw TournamentError("the match folder " + dir + " cannot be played: " + why);
}

}  // namespace vfoot::tournament
