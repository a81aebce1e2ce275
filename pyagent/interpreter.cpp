#include "pyagent/interpreter.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace vfoot::pyagent {
namespace {

bool started = false;

bool Failed(PyStatus status, std::string& problem) {
  if (!PyStatus_Exception(status)) return false;
  problem = std::string("cannot start the Python interpreter: ") + (status.err_msg != nullptr ? status.err_msg : "?");
  if (status.func != nullptr) problem += std::string(" (") + status.func + ")";
  return true;
}

std::wstring Wide(const std::filesystem::path& path) { return path.wstring(); }

}  // namespace

PythonSearchPath BuildSearchPath(const std::filesystem::path& sdkFolder) {
  // Debian's interpreter, found when the build was configured.
  return {{VFOOT_PYTHON_STDLIB, VFOOT_PYTHON_STDLIB "/lib-dynload", VFOOT_PYTHON_NUMPY_PARENT, sdkFolder}};
}

std::vector<std::filesystem::path> InterpreterFiles(const std::filesystem::path& sdkFolder) {
  return {VFOOT_PYTHON_STDLIB, std::filesystem::path(VFOOT_PYTHON_NUMPY_PARENT) / "numpy", sdkFolder,
          VFOOT_PYTHON_LIBRARY};
}

bool StartInterpreter(const PythonSearchPath& path, std::string& problem) {
  if (started) return true;
  if (Py_IsInitialized()) {
    // Loaded into a running Python (the vfoot module): its interpreter as
    // it is, with the SDK module findable.
    const PyGILState_STATE gil = PyGILState_Ensure();
    PyObject* paths = PySys_GetObject("path");  // borrowed
    PyObject* sdk = PyUnicode_FromString(path.Folders.back().c_str());
    if (paths != nullptr && sdk != nullptr && PySequence_Contains(paths, sdk) == 0) PyList_Append(paths, sdk);
    Py_XDECREF(sdk);
    PyErr_Clear();
    PyGILState_Release(gil);
    started = true;
    return true;
  }
  PyConfig config;
  // Isolated: no environment variables, no user site, no current folder on
  // the path; and nothing of the machine's site packages but numpy.
  PyConfig_InitIsolatedConfig(&config);
  config.site_import = 0;
  config.install_signal_handlers = 0;  // the simulator's signals stay its own
  config.write_bytecode = 0;           // the agent's folder may be read-only
  config.buffered_stdio = 0;           // prints reach the log before a host is ended
  config.use_hash_seed = 1;            // the same set and dict order in every run
  config.hash_seed = 0;
  config.pathconfig_warnings = 0;
  config.parse_argv = 0;
  config.module_search_paths_set = 1;
  PyStatus status = PyStatus_Ok();
  for (const auto& folder : path.Folders) {
    const std::wstring wide = Wide(folder);
    status = PyWideStringList_Append(&config.module_search_paths, wide.c_str());
    if (Failed(status, problem)) break;
  }
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  if (Failed(status, problem)) return false;
  // Tracebacks go where the agent's prints go: the team's log.
  PyRun_SimpleString("import sys\nsys.stderr = sys.stdout\n");
  started = true;
  return true;
}

}  // namespace vfoot::pyagent
