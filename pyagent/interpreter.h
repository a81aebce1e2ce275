// The one Python interpreter a process embeds for its Python agents: started
// on first use, isolated from the environment and from the user's own
// packages, with a fixed search path (the standard library, numpy, the SDK
// module vfoot_agent) and a fixed string-hash seed, so that an agent plays
// the same match wherever it runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vfoot::pyagent {

// Where the interpreter looks for modules, in this order after the agent's
// own folder.
struct PythonSearchPath {
  std::vector<std::filesystem::path> Folders;
};

// This build's interpreter: its standard library and extension modules, the
// folder numpy lies in, then `sdkFolder` (where vfoot_agent.py lies).
PythonSearchPath BuildSearchPath(const std::filesystem::path& sdkFolder);

// The folder of the SDK module for a program in `programFolder`: the build
// tree and an installation both keep it at ../share/vfoot/python from there.
inline std::filesystem::path SdkFolderBeside(const std::filesystem::path& programFolder) {
  return (programFolder / ".." / "share" / "vfoot" / "python").lexically_normal();
}

// The Python agents' host program, beside the other programs.
inline constexpr const char* PythonHostProgramName = "vfoot-python-host";

// Every path a Python agent's process reads from outside the agent: the
// folders of BuildSearchPath and the interpreter's shared library (what a
// locked-down process must be given to run one).
std::vector<std::filesystem::path> InterpreterFiles(const std::filesystem::path& sdkFolder);

// Starts the interpreter unless it runs; false with the reason when it
// cannot start. Later calls with another search path keep the first. In a
// process that already runs Python (an extension module's), that
// interpreter is used as it is, the SDK folder added to its path.
bool StartInterpreter(const PythonSearchPath& path, std::string& problem);

}  // namespace vfoot::pyagent
