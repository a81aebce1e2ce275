/*
 * Obtains the loader of Python agents from a separate module and passes each request on to it.
 */
#include "cli/python_module.h"

#include <dlfcn.h>

#include "cli/program_module.h"
#include "sandbox/seat_teams.h"

namespace vfoot::cli {

std::unique_ptr<TeamAgent> LoadPythonAgentThroughModule(const std::filesystem::path& agent, int32_t count,
                                                        std::string& problem) {
  static std::string moduleProblem;
  // Runs once, on the first call. A failure is kept as well: later calls do not try the module
  // again but report the reason saved in `moduleProblem`, which is why that string is static too.
  static const sandbox::PythonLoader loader = [] () -> sandbox::PythonLoader {
    // Global: the interpreter's own extension modules (numpy's) find its
    // functions among the process's symbols.
    const ModuleEntry module = LoadModuleEntry(PythonModulePath, PythonModuleEntry, RTLD_NOW | RTLD_GLOBAL,
                                               "it has no loader");
    // The entry point is not the loader itself but a function returning it, so the symbol is cast
    // and then called.
    if (module.Entry != nullptr) return reinterpret_cast<sandbox::PythonLoader (*)()>(module.Entry)();
    moduleProblem = "in-process Python agents need the module " + module.File.string() +
                    ", which cannot be loaded: " + module.Problem;
    return nullptr;
  }();
  if (loader == nullptr) {
    problem = moduleProblem;
    return nullptr;
  }
  return loader(agent, count, problem);
}

}  // namespace vfoot::cli
