// The embedded Python of in-process Python agents lies in a module apart
// from the runner, as the field drawing of --png does: the interpreter's
// library is loaded only once a Python agent plays in-process, so that every
// other match (a tournament's, sandboxed) starts without it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "agents/team_agent.h"

namespace vfoot::cli {

// The module's file, relative to the programs' folder (as built and as
// installed), and its one entry point: it returns the loader of Python
// agents (sandbox::PythonLoader).
inline constexpr const char* PythonModulePath = "../lib/vfoot/vfoot-python-agents.so";
inline constexpr const char* PythonModuleEntry = "vfoot_python_agent_loader";

// A Python agent loaded in this process through the module, which is loaded
// the first time (and kept); nullptr with the reason in `problem` when the
// agent or the module cannot be loaded.
std::unique_ptr<TeamAgent> LoadPythonAgentThroughModule(const std::filesystem::path& agent, int32_t count,
                                                        std::string& problem);

}  // namespace vfoot::cli
