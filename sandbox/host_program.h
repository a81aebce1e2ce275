// The agent host's program name: the runner, the window and the tournament
// each find it in their own folder (they are installed side by side).
#pragma once

namespace vfoot::sandbox {

inline constexpr const char* HostProgramName = "vfoot-agent-host";

}  // namespace vfoot::sandbox
