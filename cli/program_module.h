// A module that lies beside the programs (lib/vfoot/...), loaded only when
// a program needs what it holds, and kept for the rest of the process: its
// one entry point, found by name.
#pragma once

#include <filesystem>
#include <string>

namespace vfoot::cli {

struct ModuleEntry {
  std::filesystem::path File;  // the module's file, as messages name it
  void* Entry = nullptr;       // the entry point; nullptr when it cannot be had
  std::string Problem;         // why not: the loader's reason, or `missing`
};

// Loads the module at `relativePath` from the programs' folder with dlopen
// `flags` and finds `entry` in it; `missing` is the reason given for a
// module that loads without it.
ModuleEntry LoadModuleEntry(const char* relativePath, const char* entry, int flags, const char* missing);

}  // namespace vfoot::cli
