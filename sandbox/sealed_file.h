// A file read once and kept as a sealed copy in memory: the bytes an agent
// host loads, every time it is started, whatever happens to the file. The
// copy can no longer be written, grown or shrunk, by anyone; its digest
// names exactly the bytes that run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vfoot::sandbox {

class SealedFile {
 public:
  // Reads `path` (links followed; what is not a regular file is refused
  // unread) into a sealed memory file. nullptr with the reason in `problem`.
  static std::unique_ptr<SealedFile> Make(const std::filesystem::path& path, std::string& problem);
  ~SealedFile();
  SealedFile(const SealedFile&) = delete;
  SealedFile& operator=(const SealedFile&) = delete;

  // The sealed memory file (close-on-exec); a host is handed a duplicate.
  int Fd() const { return fd_; }
  uint64_t Size() const { return size_; }
  const std::filesystem::path& Source() const { return source_; }
  // Lower-case hex SHA-256 of the sealed bytes.
  const std::string& Sha256() const { return sha256_; }

 private:
  SealedFile(int fd, uint64_t size, std::filesystem::path source, std::string sha256)
      : fd_(fd), size_(size), source_(std::move(source)), sha256_(std::move(sha256)) {}
  int fd_;
  uint64_t size_;
  std::filesystem::path source_;
  std::string sha256_;
};

// A memory file of `size` zero bytes for the channel between the simulator
// and a host (close-on-exec); -1 with the reason in `problem`. Memory files
// count against the file size limit, which is checked first so that a
// limit below `size` is a refusal and not the signal that would end us.
int MakeMemoryFile(const char* name, uint64_t size, bool sealable, std::string& problem);

}  // namespace vfoot::sandbox
