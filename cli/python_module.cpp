#include "cli/python_module.h"

#include <dlfcn.h>

#include "options/program_path.h"
#include "sandbox/seat_teams.h"

namespace vfoot::cli {

std::unique_ptr<TeamAgent> LoadPythonAgentThroughModule(const std::filesystem::path& agent, int32_t count,
                                                        std::string& problem) {
  static std::string moduleProblem;
  static const sandbox::PythonLoader loader = [] () -> sandbox::PythonLoader {
    const std::filesystem::path file = options::ProgramBeside(PythonModulePath).lexically_normal();
    // Global: the interpreter's own extension modules (numpy's) find its
    // functions among the process's symbols.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    const char* why = nullptr;
    if (library == nullptr) {
      why = ::dlerror();
    } else if (auto entry = reinterpret_cast<sandbox::PythonLoader (*)()>(::dlsym(library, PythonModuleEntry))) {
      return entry();
    } else {
      why = "it has no loader";
    }
    moduleProblem = "in-process Python agents need the module " + file.string() +
                    ", which cannot be loaded: " + (why != nullptr ? why : "unknown reason");
    return nullptr;
  }();
  if (loader == nullptr) {
    problem = moduleProblem;
    return nullptr;
  }
  return loader(agent, count, problem);
}

}  // namespace vfoot::cli
