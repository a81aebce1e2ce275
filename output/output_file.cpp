/*
 * Writes a file by filling a temporary in the target's folder and renaming it over the target.
 * PendingFile resolves links, checks the path and creates the temporary; Write appends, and Commit
 * hands the descriptor to CommitFile, which flushes, closes and renames. Until the rename the
 * target is not touched, and a failed write or commit removes the temporary, as does the
 * destructor when neither Commit nor HandOver was called. A forked writer calls CommitFile itself,
 * with the C strings stored at construction.
 */
#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "config/find_file.h"

namespace vfoot::output {

namespace fs = std::filesystem;

namespace {

// CommitFile's code for a target that became a FIFO, a device or a folder
// after the writing began: never an errno.
constexpr int TargetNotRegular = -1;

// Temporaries of one process are told apart by a count.
std::atomic<unsigned> temporaries{0};

[[noreturn]] void Refuse(const fs::path& shown, const std::string& reason) {
  throw OutputError("cannot write " + shown.string() + ": " + reason);
}

}  // namespace

fs::path OutputTarget(const fs::path& path) {
  fs::path target = FullPath(path);
  // As many links as the kernel itself follows before it gives up.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) break;
    const fs::path to = fs::read_symlink(target, error);
    if (error) break;
    // A relative link counts from the folder that holds it: /a/now.csv pointing to b.csv leads to
    // /a/b.csv.
    target = FullPath(to.is_absolute() ? to : target.parent_path() / to);
  }
  return target;
}

std::optional<std::string> OutputProblem(const fs::path& path) {
  if (path.empty()) return "no file name given";
  const fs::path target = OutputTarget(path);
  struct stat st {};
  // A missing target (ENOENT) is no problem, since the file may be new; its folder is checked
  // next.
  if (::stat(target.c_str(), &st) == 0) {
    if (const auto kind = IrregularFileKind(target)) return "it is " + *kind;
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  const fs::path folder = target.parent_path();
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  // The temporary is made in the target's folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> CannotWrite(const std::string& what, const fs::path& path) {
  const auto problem = OutputProblem(path);
  if (!problem) return std::nullopt;
  return "cannot write " + what + " " + FullPath(path).string() + ": " + *problem;
}

std::optional<std::string> CannotWriteAny(std::initializer_list<std::pair<std::string, fs::path>> outputs) {
  for (const auto& [what, path] : outputs) {
    if (path.empty()) continue;
    if (auto refusal = CannotWrite(what, path)) return refusal;
  }
  return std::nullopt;
}

PendingFile::PendingFile(const fs::path& path) : target_(OutputTarget(path)) {
  const fs::path shown = FullPath(path);
  if (const auto problem = OutputProblem(path)) Refuse(shown, *problem);
  // For goal.mp4 in process 1234 the first name is .goal.mp4.tmp-1234-0. It shares the target's
  // folder because rename cannot cross file systems.
  temporary_ = target_.parent_path() / ("." + target_.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                        "-" + std::to_string(temporaries.fetch_add(1)));
  // Never opens what is there already: a name taken is no temporary of ours.
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) Refuse(shown, std::strerror(errno));
  // The file replaced keeps its permissions.
  struct stat st {};
  // open applied the umask to 0666, so the old file's mode is set explicitly: a target with mode
  // 0600 stays 0600.
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
  temporaryName_ = temporary_.string();
  targetName_ = target_.string();
  folderName_ = target_.parent_path().string();
}

PendingFile::~PendingFile() {
  if (!done_ && !handedOver_) Abandon();
  if (fd_ >= 0) ::close(fd_);
}

void PendingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved before Abandon, whose close and unlink may change errno. A write of 0 bytes sets no
      // errno and is reported as a full disk.
      const int code = n < 0 ? errno : ENOSPC;
      Abandon();
      Refuse(target_, std::strerror(code));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PendingFile::Commit() {
  if (done_) return;
  // Set before the call because CommitFile closes the descriptor and removes the temporary itself
  // on failure; the destructor must then do neither.
  done_ = true;
  const int code = CommitFile(fd_, temporaryName_.c_str(), targetName_.c_str(), folderName_.c_str());
  fd_ = -1;
  if (code != 0) throw OutputError(CommitMessage(target_, code));
}

void PendingFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!done_) ::unlink(temporaryName_.c_str());
  done_ = true;
}

int CommitFile(int fd, const char* temporary, const char* target, const char* folder) {
  int code = 0;
  // The data must reach the disk before the rename, or a power cut could leave the target's name
  // on an incomplete file. The descriptor is closed even after a failed flush, and the first error
  // is the one kept.
  if (::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  struct stat st {};
  if (code == 0 && ::stat(target, &st) == 0 && !S_ISREG(st.st_mode)) code = TargetNotRegular;
  if (code == 0 && ::rename(temporary, target) != 0) code = errno;
  if (code != 0) {
    ::unlink(temporary);
    return code;
  }
  // The target is already replaced here, so flushing the folder, which makes the rename itself
  // last through a power cut, is tried without reporting a failure.
  const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

std::string CommitMessage(const fs::path& target, int code) {
  if (code == TargetNotRegular) {
    return "cannot write " + target.string() + ": it became " + IrregularFileKind(target).value_or("no regular file") +
           " while it was written, and is left as it is";
  }
  return "cannot write " + target.string() + ": " + std::strerror(code);
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
  PendingFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace vfoot::output
