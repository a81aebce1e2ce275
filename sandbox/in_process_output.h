// In-process the agents share this process's standard output, so a line an
// agent prints would land in the runner's result and break --json. From
// before the libraries load to the end of the process (their destructors
// run at exit), descriptor 1 points at the agents' log or at standard
// error; the runner writes its own output through Stream(), a stream on the
// standard output it was started with.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace vfoot::sandbox {

class InProcessOutput {
 public:
  // What the agents print goes to `log` (created or emptied, no size limit)
  // or, without one or when it cannot be opened (`problem` then says why),
  // to standard error, where a debugging user sees it.
  InProcessOutput(const std::optional<std::filesystem::path>& log, std::string& problem);
  // Flushes and closes Stream(); descriptor 1 stays pointed away, for the
  // libraries' destructors.
  ~InProcessOutput();
  InProcessOutput(const InProcessOutput&) = delete;
  InProcessOutput& operator=(const InProcessOutput&) = delete;

  // The runner's standard output (stdout itself when it could not be set
  // apart, e.g. because descriptor 1 was closed).
  std::FILE* Stream() const { return stream_; }

 private:
  std::FILE* stream_ = stdout;
};

}  // namespace vfoot::sandbox
