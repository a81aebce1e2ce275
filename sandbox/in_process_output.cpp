#include "sandbox/in_process_output.h"

#include <fcntl.h>
#include <unistd.h>

#include "sandbox/agent_log.h"

namespace vfoot::sandbox {

InProcessOutput::InProcessOutput(const std::optional<std::filesystem::path>& log, std::string& problem) {
  const int opened = log ? OpenAgentLog(*log, problem) : -1;
  std::fflush(stdout);
  // Above the standard three, and not inherited by the programs the runner
  // starts: they get descriptor 1 as the agents have it.
  const int real = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  std::FILE* stream = real >= 0 ? fdopen(real, "w") : nullptr;
  if (stream == nullptr) {
    if (real >= 0) close(real);
    if (opened >= 0) close(opened);
    return;
  }
  dup2(opened >= 0 ? opened : STDERR_FILENO, STDOUT_FILENO);
  if (opened >= 0) close(opened);
  stream_ = stream;
}

InProcessOutput::~InProcessOutput() {
  if (stream_ != stdout) {
    std::fclose(stream_);
  } else {
    std::fflush(stdout);
  }
}

}  // namespace vfoot::sandbox
