// What the sandbox tests run: the runner on the default match folder, and
// the misbehaving agent libraries.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "run_program.h"

namespace vfoot::testing {

using nlohmann::json;

inline const std::string Runner = VFOOT_RUNNER;
inline const std::filesystem::path MatchDir = VFOOT_MATCH_DIR;

// The library built for one way of misbehaving ("still" for none).
inline std::string Misbehaving(const std::string& name) {
  return (std::filesystem::path(VFOOT_MISBEHAVING) / (name + ".so")).string();
}

}  // namespace vfoot::testing
