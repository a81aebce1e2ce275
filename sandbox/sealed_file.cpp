/*
 * Copies an agent's file into an anonymous memory file and freezes it there. SealedFile::Make
 * reads the whole file into a string, hashes that string, then writes it to a descriptor from
 * MakeMemoryFile and adds the seals. A failing step returns nullptr with its reason in `problem`,
 * closing the descriptor if it was already open.
 */
#include "sandbox/sealed_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config/find_file.h"
#include "config/regular_file.h"
#include "digest/sha256.h"

namespace vfoot::sandbox {
namespace {

// Past this no agent library is taken: a sparse file of many gigabytes
// would otherwise be read to the end.
constexpr std::size_t MaxSealedBytes = std::size_t{1} << 30;

// Short writes go on from `done` and interrupted ones are retried, while a write of zero bytes
// counts as a failure instead of looping. Offsets are explicit, so the descriptor's own position
// stays at 0.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int MakeMemoryFile(const char* name, uint64_t size, bool sealable, std::string& problem) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < size) {
    problem = std::strerror(EFBIG) + std::string(" (the file size limit is ") + std::to_string(limit.rlim_cur) +
              " bytes)";
    return -1;
  }
  // Without MFD_ALLOW_SEALING the kernel creates the file already closed to further seals, and a
  // later F_ADD_SEALS would fail.
  const int fd = memfd_create(name, MFD_CLOEXEC | (sealable ? MFD_ALLOW_SEALING : 0u));
  if (fd < 0) {
    problem = std::strerror(errno);
    return -1;
  }
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    problem = std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<SealedFile> SealedFile::Make(const std::filesystem::path& path, std::string& problem) {
  RegularFile file(path);
  if (!file.IsOpen()) {
    if (file.Irregular()) {
      problem = path.string() + " is " + IrregularFileKind(path).value_or("no regular file");
    } else {
      problem = "cannot read " + path.string() + ": " + file.Problem();
    }
    return nullptr;
  }
  std::string bytes;
  if (!file.ReadRest(bytes, MaxSealedBytes)) {
    problem = "cannot read " + path.string() + ": " + file.Problem();
    return nullptr;
  }
  if (bytes.size() > MaxSealedBytes) {
    problem = path.string() + " is larger than " + std::to_string(MaxSealedBytes >> 20) + " MiB";
    return nullptr;
  }
  // Hashed from the buffer that is written below, so a change on disk after the read cannot part
  // digest and copy.
  const auto sha256 = digest::BytesSha256(bytes);
  if (!sha256) {
    problem = "no SHA-256 digest available for " + path.string();
    return nullptr;
  }
  std::string why;
  const int fd = MakeMemoryFile("vfoot-sealed", bytes.size(), true, why);
  // Written, then sealed: from then on the bytes are fixed.
  constexpr int Seals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;
  if (fd < 0 || !WriteAll(fd, bytes) || fcntl(fd, F_ADD_SEALS, Seals) != 0) {
    if (fd >= 0) {
      // Taken before close, which may overwrite errno; with no descriptor, `why` already holds
      // MakeMemoryFile's reason.
      why = std::strerror(errno);
      close(fd);
    }
    problem = "cannot make a sealed copy of " + path.string() + ": " + why;
    return nullptr;
  }
  return std::unique_ptr<SealedFile>(new SealedFile(fd, bytes.size(), path, *sha256));
}

SealedFile::~SealedFile() { close(fd_); }

}  // namespace vfoot::sandbox
