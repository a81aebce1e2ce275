// What the sandbox tests run: the runner on the default match folder, the
// misbehaving and the attacking agent libraries.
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

// The library built for one way of attacking the sandbox.
inline std::string Attacking(const std::string& name) {
  return (std::filesystem::path(VFOOT_ATTACKING) / (name + ".so")).string();
}

// The wrapper that runs a program as a kernel refusing namespaces would.
inline const std::string RefuseNamespaces = VFOOT_REFUSE_NAMESPACES;

}  // namespace vfoot::testing
