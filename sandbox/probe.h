// Checking an agent library without trusting it: it is loaded in a
// locked-down host process of its own, which reports the entry points it
// exports and ends. A library that crashes or hangs while loading harms only
// that process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "sandbox/namespaces.h"

namespace vfoot::sandbox {

struct ProbeResult {
  std::string Kind = "library";  // "library", "python", "program"
  bool Loadable = false;
  bool Team1 = false;  // exports Team1_Agent
  bool Team2 = false;  // exports Team2_Agent
  std::string Error;   // why it is not loadable ("" when it is), printable
};

// Loads a sealed copy of `library` in a host started from `program` in
// `sandbox`, allowing it `limitMilliseconds` of wall time.
ProbeResult ProbeLibrary(const std::filesystem::path& program, const std::filesystem::path& library,
                         int64_t limitMilliseconds, const SandboxChoice& sandbox);

// Any agent as a team would be given it (FindTeamFiles): a library as
// ProbeLibrary; a Python agent imported in vfoot-python-host (beside
// `program`), which plays either side once it imports; a program started
// locked down, which is loadable when it says the agent protocol's hello
// in time, and then plays either side too.
ProbeResult ProbeAgent(const std::filesystem::path& program, const std::string& agent, int64_t limitMilliseconds,
                       const SandboxChoice& sandbox);

}  // namespace vfoot::sandbox
