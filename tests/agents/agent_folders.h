// The match folders the test build fills with test agent libraries.
#pragma once

#include <filesystem>

namespace vfoot::testing {

inline std::filesystem::path AgentFolder(const char* name) {
  return std::filesystem::path(VFOOT_AGENT_FOLDERS) / name;
}

inline const std::filesystem::path DefaultMatchFolder = std::filesystem::path(VFOOT_SOURCE_DIR) / "default-match";

}  // namespace vfoot::testing
