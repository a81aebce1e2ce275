/*
 * Clears half-written files out of the output folders once the process that was writing them has
 * ended. The writer's process id is parsed from the file name and probed with signal 0; a name
 * that yields 0 is left alone. All folders are listed before the first removal, so no folder
 * changes while it is being iterated.
 */
#include "tournament/stale_files.h"

#include <cerrno>
#include <csignal>
#include <string>

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

// Digits from `at` up to `end` (or the end of the name) as a process id.
int DigitsAt(const std::string& name, std::size_t at, std::size_t end) {
  if (end == std::string::npos) end = name.size();
  // Nine digits at most, so the largest value, 999999999, still fits an int.
  if (at >= end || end - at > 9) return 0;
  int pid = 0;
  for (std::size_t k = at; k < end; ++k) {
    if (name[k] < '0' || name[k] > '9') return 0;
    pid = pid * 10 + (name[k] - '0');
  }
  return pid;
}

// EPERM means the process exists but belongs to another user. `pid` must be positive, since kill()
// takes 0 and negative values as groups of processes.
bool Running(int pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int ProcessOfTemporary(const std::string& name) {
  if (const auto at = name.rfind(".part-"); at != std::string::npos) {
    return DigitsAt(name, at + 6, std::string::npos);
  }
  if (name.starts_with(".")) {
    const auto at = name.rfind(".tmp-");
    // In ".a.csv.tmp-812-3" the digits stop at the dash after 812, giving 812.
    if (at != std::string::npos) return DigitsAt(name, at + 5, name.find('-', at + 5));
  }
  return 0;
}

std::vector<fs::path> RemoveStaleTemporaries(const fs::path& root) {
  std::vector<fs::path> stale;
  for (const fs::path& folder : {root, root / "matches", root / "viewer", root / "entrants", root / "recordings"}) {
    std::error_code error;
    // A folder that does not exist sets `error`, which skips it without throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const int pid = ProcessOfTemporary(it->path().filename().string());
      if (pid > 0 && !Running(pid)) stale.push_back(it->path());
    }
  }
  std::vector<fs::path> removed;
  for (const fs::path& file : stale) {
    std::error_code ignored;
    if (fs::remove(file, ignored)) removed.push_back(file);
  }
  return removed;
}

}  // namespace vfoot::tournament
