#include "config/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config/find_file.h"

namespace vfoot {

RegularFile::RegularFile(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    // A socket cannot be opened at all, a FIFO may be unreadable: said as
    // what they are rather than by the open's reason.
    const int error = errno;
    if (const auto kind = IrregularFileKind(path)) {
      irregular_ = true;
      problem_ = "not a regular file but " + *kind;
      return;
    }
    missing_ = error == ENOENT || error == ENOTDIR;
    problem_ = std::strerror(error);
    return;
  }
  struct stat about {};
  if (::fstat(fd_, &about) != 0) {
    problem_ = std::strerror(errno);
  } else if (!S_ISREG(about.st_mode)) {
    irregular_ = true;
    problem_ = "not a regular file but " + IrregularFileKind(path).value_or("a file of another kind");
  }
  if (!problem_.empty()) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // A regular file: reads may wait for the disk as usual.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::size_t> RegularFile::Read(char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, into + done, size - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      problem_ = std::strerror(errno);
      return std::nullopt;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool RegularFile::ReadBlocks(const std::function<bool(const char*, std::size_t)>& take) {
  char block[1 << 16];
  for (;;) {
    const std::optional<std::size_t> n = Read(block, sizeof block);
    if (!n) return false;
    if (!take(block, *n) || *n < sizeof block) return true;  // enough, or the end of the file
  }
}

bool RegularFile::ReadRest(std::string& into, std::size_t limit) {
  return ReadBlocks([&](const char* data, std::size_t size) {
    into.append(data, size);
    return into.size() <= limit;  // beyond it, enough to refuse
  });
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
  RegularFile file(path);
  std::string text;
  if (file.IsOpen() && file.ReadRest(text)) return text;
  return std::nullopt;
}

}  // namespace vfoot
