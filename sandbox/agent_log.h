// The files --agent-log asks for: what the agents print, a file per team
// when each team has a host of its own, one for both in-process.
#pragma once

#include <filesystem>
#include <string>

namespace vfoot::sandbox {

// DIR/team1.log, DIR/team2.log.
std::filesystem::path TeamLogPath(const std::filesystem::path& dir, int team);

// DIR/agents.log: in-process both teams write to the one standard output.
std::filesystem::path SharedLogPath(const std::filesystem::path& dir);

// Creates or empties `path` and opens it for appending (close-on-exec).
// -1 when it cannot, with "cannot write the agent log PATH: REASON" in
// `problem`.
int OpenAgentLog(const std::filesystem::path& path, std::string& problem);

}  // namespace vfoot::sandbox
