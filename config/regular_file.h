// Reading a file that must be a regular one (a configuration file, a
// recording, a bitmap) from a name the user gave: a FIFO would make a plain
// open wait for a writer and a device would never end, so what is not a
// regular file is refused before anything is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vfoot {

class RegularFile {
 public:
  // Opened without waiting and judged by what the descriptor is, not by
  // what the name was a moment before.
  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Set when the path is there but no regular file ("not a regular file but
  // a FIFO"); otherwise a failed open left errno's reason in Problem().
  bool Irregular() const { return irregular_; }
  // Set when nothing is at the path (no such file, or a part of the path
  // is no folder).
  bool Missing() const { return missing_; }
  // Why it is not open, or why the last read failed.
  const std::string& Problem() const { return problem_; }

  // Up to `size` bytes, fewer only at the end of the file; nullopt when a
  // read fails (Problem() says why).
  std::optional<std::size_t> Read(char* into, std::size_t size);
  // The rest of the file handed to `take` block by block, until its end or
  // until `take` returns false; false when a read fails (Problem() says why).
  bool ReadBlocks(const std::function<bool(const char* data, std::size_t size)>& take);
  // The rest of the file appended to `into`, stopping once that holds more
  // than `limit` bytes (so that a caller sees a file too large without
  // reading all of it); false when a read fails (Problem() says why).
  bool ReadRest(std::string& into, std::size_t limit = SIZE_MAX);

 private:
  int fd_ = -1;
  bool irregular_ = false;
  bool missing_ = false;
  std::string problem_;
};

// The whole regular file at `path`; nullopt when it cannot be opened or
// read, or is no regular file (a RegularFile says why).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

}  // namespace vfoot
