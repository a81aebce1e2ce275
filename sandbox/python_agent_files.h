// A Python agent as its host is given it: its files read once into sealed
// copies (the one file, or every file of its folder: the modules and data
// files it may read), placed at their own paths in the host's root, so that
// the agent, its tracebacks and its messages name them as usual.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sandbox/sandbox_root.h"
#include "sandbox/sealed_file.h"

namespace vfoot::sandbox {

struct SealedPythonAgent {
  std::filesystem::path Agent;  // the file or folder, absolute
  std::vector<std::unique_ptr<SealedFile>> Files;
  std::string Sha256;  // of the file, or of the folder's files named by their places in it (FilesSha256)
};

// At most this many files, and bytes in all, are read from a folder.
inline constexpr std::size_t MaxPythonAgentFiles = 4096;
inline constexpr uint64_t MaxPythonAgentBytes = uint64_t{1} << 30;

// nullptr with the reason when a file cannot be read or the folder holds
// too much.
std::unique_ptr<SealedPythonAgent> SealPythonAgent(const std::filesystem::path& agent, std::string& problem);

struct PythonHostCall {
  std::filesystem::path Program;  // vfoot-python-host on the machine
  std::filesystem::path Sdk;      // the folder of vfoot_agent.py
  int Team = 0;                   // 0: probe
  int32_t Count = 0;
  int64_t SpinMicroseconds = 200;
  uint64_t LogBytes = 0;
};

// The root: the runtime libraries (the interpreter's library, its standard
// library and numpy lie among them), the host program, the SDK module and
// the agent's sealed files; the host program's command line.
SandboxRoot PythonHostRoot(const PythonHostCall& call, const SealedPythonAgent& agent);

}  // namespace vfoot::sandbox
