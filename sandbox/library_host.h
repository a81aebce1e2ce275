// The host of an agent library: a root holding the runtime libraries, the
// host program and the sealed library, and the host program's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "sandbox/sandbox_root.h"
#include "sandbox/sealed_file.h"

namespace vfoot::sandbox {

struct LibraryHostCall {
  std::filesystem::path Program;  // vfoot-agent-host on the machine
  int Team = 0;                   // 0: probe
  int32_t Count = 0;
  int64_t SpinMicroseconds = 200;
  uint64_t LogBytes = 0;
};

SandboxRoot LibraryHostRoot(const LibraryHostCall& call, const SealedFile& library);

// A load error as the host said it, about the library by its own name
// rather than where it lies in the root, with every byte a terminal or a
// JSON reader could not take escaped.
std::string ShownLoadError(const std::string& error, const SealedFile& library);

}  // namespace vfoot::sandbox
