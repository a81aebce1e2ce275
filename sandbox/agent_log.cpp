/*
 * Names the log files inside a directory and opens one of them, emptied first.
 */
#include "sandbox/agent_log.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace vfoot::sandbox {

std::filesystem::path TeamLogPath(const std::filesystem::path& dir, int team) {
  return dir / ("team" + std::to_string(team) + ".log");
}

std::filesystem::path SharedLogPath(const std::filesystem::path& dir) { return dir / "agents.log"; }

int OpenAgentLog(const std::filesystem::path& path, std::string& problem) {
  // With O_APPEND each write lands at the current end, even when several descriptors have the file
  // open.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) problem = "cannot write the agent log " + path.string() + ": " + std::strerror(errno);
  return fd;
}

}  // namespace vfoot::sandbox
