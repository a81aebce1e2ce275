/*
 * Lets only one process at a time work in an output folder, by holding an exclusive lock on its
 * .lock file for the life of the object. The system drops the lock when the descriptor closes,
 * even if the process dies, so a leftover .lock file blocks nobody.
 */
#include "tournament/out_dir_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tournament/out_dir.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

OutDirLock::OutDirLock(const fs::path& root) {
  std::error_code error;
  // An error here is left to the open below, which then fails and reports it.
  fs::create_directories(root, error);
  const fs::path file = root / ".lock";
  // Read-write: where flock is emulated with byte-range locks (NFS), an
  // exclusive one needs a file open for writing.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw WriteError("cannot make " + file.string() + ": " + std::strerror(errno));
  int result;
  // LOCK_NB makes a held lock fail at once; only an interrupting signal leads to another try.
  while ((result = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) return;
  const int code = errno;
  ::close(fd_);
  // The destructor does not run after a throwing constructor, so the descriptor is closed here.
  fd_ = -1;
  if (code == EWOULDBLOCK) {
    throw TournamentError("another vfoot-tournament is working in " + root.string() +
                          ": wait until it ends, or give another --out");
  }
  throw TournamentError("cannot lock " + file.string() + ": " + std::strerror(code));
}

OutDirLock::~OutDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vfoot::tournament
