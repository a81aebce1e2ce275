/*
 * Loads a shared library by its path relative to the programs and looks up one symbol in it,
 * giving the reason as text when either step fails.
 */
#include "cli/program_module.h"

#include <dlfcn.h>

#include "options/program_path.h"

namespace vfoot::cli {

ModuleEntry LoadModuleEntry(const char* relativePath, const char* entry, int flags, const char* missing) {
  ModuleEntry module;
  module.File = options::ProgramBeside(relativePath).lexically_normal();
  void* library = ::dlopen(module.File.c_str(), flags);
  const char* why = nullptr;
  if (library == nullptr) {
    why = ::dlerror();
  } else if ((module.Entry = ::dlsym(library, entry)) == nullptr) {
    why = missing;
  }
  // dlerror may return null, and a std::string must not be built from a null pointer.
  if (module.Entry == nullptr) module.Problem = why != nullptr ? why : "unknown reason";
  return module;
}

}  // namespace vfoot::cli
