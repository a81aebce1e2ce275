// Every file a program of vfoot writes goes through here: it is written to
// a temporary file beside the one it replaces and moved over it only once
// it is whole, so that a reader, a kill or a power cut sees the old file or
// the whole new one, and a failure leaves what was there untouched. What
// stands at the output path and is no regular file (a device, a FIFO, a
// folder) is refused, never replaced; a link is written through, to the
// file it names.
//
//   vfoot::output::WriteWhole("standings.csv", text);       // throws OutputError
//   vfoot::output::PendingFile video("goal.mp4");           // for a writer of its own
//   ... write video.Temporary() ...; video.Commit();
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vfoot::output {

// Writing failed or was refused; what() names the file and the reason, and
// the file at the output path is as it was.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why no file can be written at `path` ("it is a FIFO", "it is a
// directory", "No such file or directory" for a missing folder, "Permission
// denied"), nullopt when one can. Looks only: nothing is created or changed.
std::optional<std::string> OutputProblem(const std::filesystem::path& path);

// "cannot write the picture /abs/p.png: it is a FIFO" for the output `what`
// names at `path`, or nullopt when it can be written: for the programs to
// refuse an output before any work.
std::optional<std::string> CannotWrite(const std::string& what, const std::filesystem::path& path);

// The first CannotWrite of `outputs` (what each is, and its path; an empty
// path is an output not asked for), or nullopt when each can be written.
std::optional<std::string> CannotWriteAny(
    std::initializer_list<std::pair<std::string, std::filesystem::path>> outputs);

// The file that writing `path` replaces: `path` made absolute, with every
// link at its end followed (a link to a missing file names that file).
std::filesystem::path OutputTarget(const std::filesystem::path& path);

// A file being written: a temporary beside its target until Commit.
class PendingFile {
 public:
  // Refuses what OutputProblem refuses, then creates the temporary
  // ".NAME.tmp-PID-N" in the target's folder (a tournament removes those
  // whose writer is gone). Throws OutputError.
  explicit PendingFile(const std::filesystem::path& path);
  // Removes the temporary unless it was committed or handed over.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int Descriptor() const { return fd_; }
  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& Temporary() const { return temporary_; }

  // Appends `bytes` to the temporary. Throws OutputError.
  void Write(std::string_view bytes);
  // Flushes the temporary to the disk and moves it over the target (which
  // keeps its permissions). Throws OutputError: the temporary is then
  // removed and the target untouched.
  void Commit();
  // Removes the temporary now; the target stays as it was.
  void Abandon();

  // For a process that finishes the file on its own (a forked writer): from
  // now on this object neither removes nor commits the temporary;
  // CommitFile does, with the paths held here.
  void HandOver() { handedOver_ = true; }
  const char* TemporaryName() const { return temporaryName_.c_str(); }
  const char* TargetName() const { return targetName_.c_str(); }
  const char* FolderName() const { return folderName_.c_str(); }

 private:
  std::filesystem::path target_, temporary_;
  std::string temporaryName_, targetName_, folderName_;
  int fd_ = -1;
  bool done_ = false;
  bool handedOver_ = false;
};

// Commit's steps with system calls alone (a forked process may make no
// others): flushes `fd` to the disk, closes it, refuses a target that has
// become something other than a regular file, renames `temporary` over
// `target` and flushes `folder`. Returns 0, or the errno that stopped it
// (ENOTSUP when the target is no regular file any more); the temporary is
// removed on failure.
int CommitFile(int fd, const char* temporary, const char* target, const char* folder);

// "cannot write PATH: REASON" for CommitFile's error code.
std::string CommitMessage(const std::filesystem::path& target, int code);

// The whole file at `path` at once. Throws OutputError.
void WriteWhole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vfoot::output
