#include "pyagent/python_agent.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace vfoot::pyagent {
namespace {

// How the agent's module is imported, and how a failure is put in one line
// naming the file and line the agent's author should look at.
constexpr const char* Bootstrap = R"(
import sys

def load(path, folder, name):
    import importlib.util
    sys.path.insert(0, folder)
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    sys.modules[name] = module
    try:
        spec.loader.exec_module(module)
    except BaseException:
        del sys.modules[name]
        raise
    return module

def where(error, folder):
    import traceback
    name = type(error).__name__
    if isinstance(error, SyntaxError) and error.filename:
        return "%s:%s: %s: %s" % (error.filename, error.lineno, name, error.msg)
    frames = traceback.extract_tb(error.__traceback__)
    own = [f for f in frames if f.filename.startswith(folder + "/")] or frames
    place = "%s:%s" % (own[-1].filename, own[-1].lineno) if own else folder
    # One line: the first of the message (the traceback on the log has it all).
    lines = [line.strip() for line in str(error).splitlines() if line.strip()]
    message = lines[0] if lines else ""
    return "%s: %s: %s" % (place, name, message[:300])

def show(error):
    import traceback
    traceback.print_exception(error, file=sys.stderr)
)";

// The interpreter's lock, held for as long as it lives: the calls may come
// from any thread (a pool of matches), and in the simulator's own
// interpreter taking it again costs next to nothing.
class Gil {
 public:
  Gil() : state_(PyGILState_Ensure()) {}
  ~Gil() { PyGILState_Release(state_); }
  Gil(const Gil&) = delete;
  Gil& operator=(const Gil&) = delete;

 private:
  PyGILState_STATE state_;
};

// Tracebacks shown per team before the rest are only counted.
constexpr int TracebacksShown = 10;

// A strong reference, released when it goes.
class Ref {
 public:
  Ref() = default;
  explicit Ref(PyObject* object) : object_(object) {}
  ~Ref() { Py_XDECREF(object_); }
  Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  PyObject* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  PyObject* object_ = nullptr;
};

std::string Utf8(PyObject* text) {
  if (text == nullptr || !PyUnicode_Check(text)) return "?";
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
  if (bytes == nullptr) {
    PyErr_Clear();
    return "?";
  }
  return std::string(bytes, static_cast<std::size_t>(size));
}

std::string TypeName(PyObject* object) { return Py_TYPE(object)->tp_name; }

// A result's shape in words, without printing it (it may be huge).
std::string Shape(PyObject* result) {
  if (PyTuple_Check(result) || PyList_Check(result)) {
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(result);
    if (size == 2) {
      return "a " + TypeName(result) + " of a " + TypeName(PySequence_Fast_GET_ITEM(result, 0)) + " and a " +
             TypeName(PySequence_Fast_GET_ITEM(result, 1));
    }
    return "a " + TypeName(result) + " of " + std::to_string(size) + " items";
  }
  return "a " + TypeName(result);
}

}  // namespace

struct PythonAgent::State {
  std::string File;    // the module's file, as messages name it
  std::string Folder;  // where its own modules lie
  Ref Helpers;         // the bootstrap's functions
  Ref Module;
  Ref Act;             // act(view, robot), or none
  Ref ActTeam;         // act_team(view, robots), or none
  int ActLine = 0;     // where the function called is defined
  Ref Block;           // the bytearray the view reads
  Ref View;            // vfoot_agent.View(Block)
  int Shown = 0;       // tracebacks written so far

  // Writes the pending exception's traceback to standard error (a few per
  // match) and clears it. A SystemExit is shown too, never obeyed.
  void ShowError() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value != nullptr && traceback != nullptr) PyException_SetTraceback(value, traceback);
    if (Shown < TracebacksShown && value != nullptr) {
      Ref show(PyObject_GetAttrString(Helpers.get(), "show"));
      Ref done(show ? PyObject_CallOneArg(show.get(), value) : nullptr);
      if (!done) PyErr_Clear();
      if (++Shown == TracebacksShown) {
        PySys_WriteStderr("vfoot: %s: further exceptions are counted, not shown\n", File.c_str());
      }
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
  }

  // One line on standard error about a result of the wrong shape (a few
  // per match, as tracebacks).
  void ShowMalformed(const std::string& what) {
    if (Shown >= TracebacksShown) return;
    const std::string line = File + ":" + std::to_string(ActLine) + ": " + what + "\n";
    PySys_WriteStderr("%s", line.size() < 1000 ? line.c_str() : line.substr(0, 999).c_str());
    if (++Shown == TracebacksShown) {
      PySys_WriteStderr("vfoot: %s: further faults are counted, not shown\n", File.c_str());
    }
  }

  // Block bytes as the Python side holds them (the agent cannot resize a
  // bytearray the view holds, but may replace its contents' length).
  unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(PyByteArray_AS_STRING(Block.get())); }
  std::size_t Size() { return static_cast<std::size_t>(PyByteArray_GET_SIZE(Block.get())); }

  void Fill(const WorldSnapshot& view) {
    if (Size() != view.Size()) {
      if (PyByteArray_Resize(Block.get(), static_cast<Py_ssize_t>(view.Size())) != 0) {
        PyErr_Clear();
        return;
      }
    }
    std::memcpy(Bytes(), view.Data(), view.Size());
  }

  // Robot i's label back into `view`, and the whole copy into `kept` when
  // i is the robot kept for hand steering.
  void CopyBack(WorldSnapshot& view, int32_t i, int32_t keep, WorldSnapshot& kept) {
    if (Size() != view.Size()) return;  // a resized buffer leaves the labels as they were
    std::memcpy(view.Label(i), Bytes() + (view.Label(i) - reinterpret_cast<char*>(view.Data())), LabelBytes);
    if (i == keep) std::memcpy(kept.Data(), Bytes(), view.Size());
  }
};

std::filesystem::path AgentModuleFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error) ? path / "agent.py" : path;
}

std::unique_ptr<TeamAgent> LoadPythonAgent(const std::filesystem::path& path, int32_t count, std::string& problem) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return PythonAgent::Load(path, BuildSearchPath(SdkFolderBeside(self.parent_path())), count, problem);
}

PythonAgent::PythonAgent(std::unique_ptr<State> state) : state_(std::move(state)) {}

PythonAgent::~PythonAgent() {
  // The interpreter lives as long as the process; the agent's objects go now.
  const Gil gil;
  state_.reset();
}

bool PythonAgent::PlaysByTeam() const { return static_cast<bool>(state_->ActTeam); }

std::unique_ptr<PythonAgent> PythonAgent::Load(const std::filesystem::path& path, const PythonSearchPath& search,
                                               int32_t count, std::string& problem) {
  if (!StartInterpreter(search, problem)) return nullptr;
  const Gil gil;
  auto state = std::make_unique<State>();
  const std::filesystem::path file = std::filesystem::absolute(AgentModuleFile(path)).lexically_normal();
  state->File = file.string();
  state->Folder = file.parent_path().string();

  // Python takes the floating-point environment as it finds it; the
  // simulator's must come back as it was, whatever the agent's import did.
  std::fenv_t environment;
  std::fegetenv(&environment);
  struct Restore {
    std::fenv_t* Environment;
    ~Restore() { std::fesetenv(Environment); }
  } restore{&environment};

  Ref globals(PyDict_New());
  PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins());
  Ref ran(PyRun_String(Bootstrap, Py_file_input, globals.get(), globals.get()));
  Ref sdk(ran ? PyImport_ImportModule("vfoot_agent") : nullptr);
  if (!sdk) {
    PyErr_Clear();
    problem = "the Python SDK module vfoot_agent cannot be imported from " + search.Folders.back().string();
    return nullptr;
  }
  state->Helpers = Ref(PyModule_New("vfoot_loader"));
  PyDict_Update(PyModule_GetDict(state->Helpers.get()), globals.get());

  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    problem = state->File + ": no such Python file";
    return nullptr;
  }
  const std::string name = file.stem().string();
  Ref loaded(PyObject_CallMethod(state->Helpers.get(), "load", "sss", state->File.c_str(), state->Folder.c_str(),
                                 name.c_str()));
  if (!loaded) {
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback != nullptr) PyException_SetTraceback(value, traceback);
    Ref where(PyObject_CallMethod(state->Helpers.get(), "where", "Os", value, state->Folder.c_str()));
    problem = where ? Utf8(where.get()) : state->File + ": the import failed";
    PyErr_Clear();
    PyErr_Restore(type, value, traceback);
    state->ShowError();
    return nullptr;
  }
  state->Module = std::move(loaded);
  for (const char* name : {"act_team", "act"}) {
    if (!PyObject_HasAttrString(state->Module.get(), name)) continue;
    Ref function(PyObject_GetAttrString(state->Module.get(), name));
    if (!function || !PyCallable_Check(function.get())) {
      PyErr_Clear();
      problem = state->File + ": " + name + " is " + (function ? Shape(function.get()) : "unreadable") +
                ", not a function";
      return nullptr;
    }
    Ref code(PyObject_GetAttrString(function.get(), "__code__"));
    Ref line(code ? PyObject_GetAttrString(code.get(), "co_firstlineno") : nullptr);
    PyErr_Clear();
    state->ActLine = line ? static_cast<int>(PyLong_AsLong(line.get())) : 0;
    (std::strcmp(name, "act") == 0 ? state->Act : state->ActTeam) = std::move(function);
    break;
  }
  if (!state->Act && !state->ActTeam) {
    problem = state->File + ": defines neither act(view, robot) nor act_team(view, robots)";
    return nullptr;
  }
  state->Block = Ref(PyByteArray_FromStringAndSize(nullptr, 0));
  if (PyByteArray_Resize(state->Block.get(), static_cast<Py_ssize_t>(WorldSnapshot(count).Size())) == 0) {
    state->View = Ref(PyObject_CallMethod(sdk.get(), "View", "O", state->Block.get()));
  }
  if (!state->View) {
    PyErr_Clear();
    problem = "vfoot_agent.View cannot be made";
    return nullptr;
  }
  return std::unique_ptr<PythonAgent>(new PythonAgent(std::move(state)));
}

namespace {

// Reads one (turn, accel) pair into `answer`; false when `pair` is not two
// numbers (a Python error may then be pending, and is cleared).
bool ReadPair(PyObject* pair, AgentAnswer& answer) {
  if (!PyTuple_Check(pair) && !PyList_Check(pair)) return false;
  if (PySequence_Fast_GET_SIZE(pair) != 2) return false;
  PyObject** items = PySequence_Fast_ITEMS(pair);
  for (int k = 0; k < 2; ++k) {
    if (!PyFloat_Check(items[k]) && !PyLong_Check(items[k]) && !PyNumber_Check(items[k])) return false;
  }
  const double turn = PyFloat_AsDouble(items[0]);
  const double accel = turn == -1.0 && PyErr_Occurred() ? 0.0 : PyFloat_AsDouble(items[1]);
  if (PyErr_Occurred()) {
    PyErr_Clear();
    return false;
  }
  answer.Turn = turn;
  answer.Accel = accel;
  return true;
}

void Fault(AgentAnswer& answer, FaultKind kind) {
  answer = AgentAnswer{};
  answer.Fault = kind;
}

void Check(AgentAnswer& answer) {
  if (!answer.Fault && !(std::isfinite(answer.Turn) && std::isfinite(answer.Accel))) Fault(answer, FaultKind::NonFinite);
}

}  // namespace

void PythonAgent::PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                           AgentAnswer* answers) {
  State& s = *state_;
  const Gil gil;
  std::fenv_t environment;
  std::fegetenv(&environment);
  if (s.ActTeam) {
    const int32_t n = last - first + 1;
    s.Fill(view);
    Ref robots(PyList_New(n));
    for (int32_t i = first; i <= last; ++i) PyList_SET_ITEM(robots.get(), i - first, PyLong_FromLong(i));
    Ref result(PyObject_CallFunctionObjArgs(s.ActTeam.get(), s.View.get(), robots.get(), nullptr));
    bool good = static_cast<bool>(result);
    if (!good) {
      s.ShowError();
      for (int32_t i = 0; i < n; ++i) Fault(answers[i], FaultKind::Exception);
    } else {
      const bool list = PyList_Check(result.get()) || PyTuple_Check(result.get());
      good = list && PySequence_Fast_GET_SIZE(result.get()) == n;
      for (int32_t i = 0; good && i < n; ++i) {
        answers[i] = AgentAnswer{};
        good = ReadPair(PySequence_Fast_GET_ITEM(result.get(), i), answers[i]);
      }
      if (!good) {
        s.ShowMalformed("act_team returned " + Shape(result.get()) + ", not a (turn, accel) pair for each of its " +
                        std::to_string(n) + " robots");
        for (int32_t i = 0; i < n; ++i) Fault(answers[i], FaultKind::Malformed);
      }
      for (int32_t i = 0; i < n; ++i) Check(answers[i]);
    }
    for (int32_t i = first; i <= last; ++i) s.CopyBack(view, i, keep, kept);
  } else {
    for (int32_t i = first; i <= last; ++i) {
      AgentAnswer& answer = answers[i - first];
      answer = AgentAnswer{};
      s.Fill(view);
      Ref robot(PyLong_FromLong(i));
      Ref result(PyObject_CallFunctionObjArgs(s.Act.get(), s.View.get(), robot.get(), nullptr));
      if (!result) {
        s.ShowError();
        Fault(answer, FaultKind::Exception);
      } else if (!ReadPair(result.get(), answer)) {
        s.ShowMalformed("act returned " + Shape(result.get()) + ", not (turn, accel)");
        Fault(answer, FaultKind::Malformed);
      }
      Check(answer);
      s.CopyBack(view, i, keep, kept);
    }
  }
  std::fesetenv(&environment);
}

}  // namespace vfoot::pyagent
