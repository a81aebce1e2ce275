// One run at a time per output folder: the round robin, plan and collect
// hold an exclusive advisory lock (flock) on OUTDIR/.lock while they work,
// so that two copies of one command do not both play every match. The lines
// of jobs.txt (play) take none: a job engine runs many of them at once, and
// each writes only its own match's result, whole.
#pragma once

#include <filesystem>

namespace vfoot::tournament {

class OutDirLock {
 public:
  // Creates the folder when needed. Throws TournamentError when another
  // process holds the lock, WriteError when the lock file cannot be made.
  explicit OutDirLock(const std::filesystem::path& root);
  ~OutDirLock();
  OutDirLock(OutDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutDirLock(const OutDirLock&) = delete;
  OutDirLock& operator=(const OutDirLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vfoot::tournament
