// The Python bindings: argument checks, numpy views of the engine's own
// buffers, and the translation of errors. No match logic lives here.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_error.h"
#include "config/interpreter_command.h"
#include "protocol/snapshot.h"
#include "pyagent/python_agent.h"
#include "sandbox/seat_teams.h"
#include "python/engine.h"
#include "python/picture.h"
#include "python/recording_arrays.h"
#include "python/vec_match.h"
#include "record/recording.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace vfoot::python {
namespace {

// The error classes live in vfoot/_errors.py (documented there).
py::object ErrorClass(const char* name) { return py::module_::import("vfoot._errors").attr(name); }

// The folder and host program the package's layout gives.
std::filesystem::path DefaultMatch() {
  // Asked of the Python package when it is needed, so no path is fixed in the C++ side. An import
  // or call that fails comes out as its own Python exception, and the GIL must be held.
  return py::module_::import("vfoot._layout").attr("default_match")().cast<std::filesystem::path>();
}
std::filesystem::path HostProgram() {
  return py::module_::import("vfoot._layout").attr("host_program")().cast<std::filesystem::path>();
}

// A numpy array over `data`, kept alive by `owner` (no copy).
template <typename T, typename Owner>
py::array View(const std::shared_ptr<Owner>& owner, T* data, std::vector<py::ssize_t> shape,
               py::dtype dtype = py::dtype::of<T>(), bool writeable = false) {
  // Strides are built from the last axis back, in C order: for shape (4, 3) and 8-byte items the
  // last axis steps 8 bytes and the first 24. The item size comes from the dtype and not from T,
  // so a buffer of chars can be viewed as 5-byte texts.
  std::vector<py::ssize_t> strides(shape.size());
  py::ssize_t stride = dtype.itemsize();
  for (std::size_t d = shape.size(); d-- > 0;) {
    strides[d] = stride;
    stride *= shape[d];
  }
  // The capsule holds a heap copy of the shared_ptr, so the buffer lives as long as the array or
  // any numpy view made from it, even after the match object is gone. `data` must point into
  // something `owner` keeps, and that buffer must not be reallocated while arrays view it.
  auto* keep = new std::shared_ptr<Owner>(owner);
  py::capsule base(keep, [](void* p) { delete static_cast<std::shared_ptr<Owner>*>(p); });
  py::array array(dtype, shape, strides, data, base);
  // The flag is cleared on the finished array, so Python code that assigns to it gets an error
  // instead of changing the engine's numbers.
  if (!writeable) array.attr("flags").attr("writeable") = false;
  return array;
}

// A numpy array that takes over `values` (no copy).
template <typename T>
py::array Own(std::vector<T>&& values, std::vector<py::ssize_t> shape, py::dtype dtype = py::dtype::of<T>()) {
  // Moving the vector hands over its heap block, so the elements are not copied. The array is the
  // sole user of that memory, which is why it is made writeable.
  auto owner = std::make_shared<std::vector<T>>(std::move(values));
  return View(owner, owner->data(), std::move(shape), dtype, true);
}

// Spells a shape as Python prints a tuple: (22,) with the trailing comma for one axis, (8, 22) for
// two, () for none.
std::string ShapeText(const std::vector<py::ssize_t>& shape) {
  std::string text = "(";
  for (std::size_t d = 0; d < shape.size(); ++d) text += (d ? ", " : "") + std::to_string(shape[d]);
  return text + (shape.size() == 1 ? ",)" : ")");
}

// `value` as a C-ordered float64 array of `shape`: a float64 array as it
// is, any other real number array converted into `buffer`. ValueError
// naming the expected shape otherwise.
const double* Commands(const py::handle value, const char* name, const std::vector<py::ssize_t>& shape,
                       std::vector<double>& buffer) {
  // Compares the number of axes first, then each length, so nothing is broadcast: a scalar or a
  // (1,) array does not pass for shape (22,).
  const auto fits = [&shape](const py::array& array) {
    if (array.ndim() != static_cast<py::ssize_t>(shape.size())) return false;
    for (std::size_t d = 0; d < shape.size(); ++d) {
      if (array.shape(static_cast<py::ssize_t>(d)) != shape[d]) return false;
    }
    return true;
  };
  // The common case first, without a copy or anything allocated.
  if (py::array_t<double, py::array::c_style>::check_(value)) {
    // The pointer returned here is into the caller's own array, so it is good just while that
    // array lives, which the arguments of the running call ensure. Arrays that are strided,
    // Fortran-ordered or of another dtype fail the check above and take the converting path.
    const auto array = py::reinterpret_borrow<py::array>(value);
    if (fits(array)) return static_cast<const double*>(array.data());
  }
  // Built after the fast path has failed, because composing the text allocates.
  const std::string expected =
      std::string(name) + " must be an array of real numbers (float64) of shape " + ShapeText(shape);
  py::array array;
  try {
    // Turns lists and other array-likes into an array of whatever dtype numpy finds. For an object
    // numpy cannot convert, ensure clears the Python error and gives a null array, which the test
    // below reports as ValueError.
    array = py::array::ensure(value);
  } catch (const py::error_already_set&) {
  }
  if (!array) throw py::value_error(expected);
  const char kind = array.dtype().kind();
  // Floats and signed or unsigned integers pass; bool, complex, text and object arrays do not. The
  // test has to come before the conversion, since forcecast would otherwise push such values into
  // float64, dropping the imaginary part of a complex number for instance.
  if (kind != 'f' && kind != 'i' && kind != 'u') {
    throw py::value_error(expected + ", not of dtype " + py::str(array.dtype()).cast<std::string>());
  }
  if (!fits(array)) {
    // The two pointers select the vector's range constructor, which copies the array's actual
    // shape into the message.
    throw py::value_error(expected + ", not " + ShapeText({array.shape(), array.shape() + array.ndim()}));
  }
  // Casts to float64 and lays the items out in C order. `converted` dies on return, so the numbers
  // are copied into the caller's buffer, which keeps its capacity from one step to the next.
  py::array_t<double, py::array::c_style | py::array::forcecast> converted(array);
  buffer.assign(converted.data(), converted.data() + converted.size());
  return buffer.data();
}

// Describes BodyRow to numpy field by field, with offsets taken from the struct so that the two
// agree. Six doubles put `team` at byte 48, and the item size of 56 steps over `Unused`, which
// Python does not see. A field added to BodyRow shows up in Python once it is named in all three
// tuples here.
py::dtype BodyType() {
  return py::dtype::from_args(py::dict("names"_a = py::make_tuple("x", "y", "vx", "vy", "heading", "radius", "team"),
                            "formats"_a = py::make_tuple("<f8", "<f8", "<f8", "<f8", "<f8", "<f8", "<i4"),
                            "offsets"_a = py::make_tuple(offsetof(BodyRow, X), offsetof(BodyRow, Y),
                                                         offsetof(BodyRow, Vx), offsetof(BodyRow, Vy),
                                                         offsetof(BodyRow, Heading), offsetof(BodyRow, Radius),
                                                         offsetof(BodyRow, Team)),
                            "itemsize"_a = sizeof(BodyRow)));
}

// The same scheme for GoalRecord: offsets and item size come from the compiler, so padding between
// the fields of mixed width is accounted for. The format strings must match the widths of the
// struct's members.
py::dtype GoalType() {
  return py::dtype::from_args(py::dict("names"_a = py::make_tuple("tick", "half", "clock", "goal", "right", "left"),
                            "formats"_a = py::make_tuple("<i8", "<i2", "<f8", "<i4", "<i4", "<i4"),
                            "offsets"_a = py::make_tuple(offsetof(GoalRecord, Tick), offsetof(GoalRecord, Half),
                                                         offsetof(GoalRecord, Clock), offsetof(GoalRecord, Goal),
                                                         offsetof(GoalRecord, GoalsRight),
                                                         offsetof(GoalRecord, GoalsLeft)),
                            "itemsize"_a = sizeof(GoalRecord)));
}

// Makes new dicts at each call, so the caller may change them without touching the match. Goal 1
// is the right goal, scored by team 1; any other value is given as the left goal and team 2.
py::list GoalList(const std::vector<GoalRecord>& goals) {
  py::list list;
  for (const GoalRecord& g : goals) {
    list.append(py::dict("tick"_a = g.Tick, "half"_a = g.Half, "clock"_a = g.Clock,
                         "goal"_a = g.Goal == 1 ? "right" : "left", "team"_a = g.Goal == 1 ? 1 : 2,
                         "score"_a = py::make_tuple(g.GoalsRight, g.GoalsLeft)));
  }
  return list;
}

py::dict FaultDict(const TeamFaults& faults) {
  py::dict dict;
  // Walks the kinds by number, which relies on FaultKind running from 0 to FaultKindCount - 1.
  // Kinds that did not occur are left out, so a team without faults gives an empty dict.
  for (int k = 0; k < FaultKindCount; ++k) {
    if (faults.Count[k] != 0) dict[FaultKindName(static_cast<FaultKind>(k))] = faults.Count[k];
  }
  return dict;
}

// A team's agent as given, spelt as the programs spell it
// (FullAgentSpelling): a path made absolute, or an interpreter command
// ("NAME=PATH ARGS...") whose interpreter and files are found.
std::optional<std::filesystem::path> LibraryPath(const py::object& team, const char* name) {
  // None becomes an empty optional, which is how EngineSetup marks a team steered by the caller.
  if (team.is_none()) return std::nullopt;
  // Checked before the cast so that a wrong object, such as a number or bytes, gives a TypeError
  // naming the argument.
  if (!py::isinstance<py::str>(team) && !py::hasattr(team, "__fspath__")) {
    throw py::type_error(std::string(name) + " must be an agent's path or None (steered from Python)");
  }
  const auto path = team.cast<std::filesystem::path>();
  if (path.empty()) throw py::value_error(std::string(name) + " is an empty path");
  return std::filesystem::path(FullAgentSpelling(path.string()));
}

std::filesystem::path FolderOf(const py::object& folder) {
  // None selects the package's default match. The path is made absolute so that it keeps its
  // meaning if the process changes directory later; normalising works on the text alone, so
  // "m/../n" under /w becomes /w/n without a look at the disk.
  const std::filesystem::path dir = folder.is_none() ? DefaultMatch() : folder.cast<std::filesystem::path>();
  return std::filesystem::absolute(dir).lexically_normal();
}

std::optional<int32_t> SeedOf(const py::object& seed) {
  if (seed.is_none()) return std::nullopt;
  // Takes signed and unsigned spellings of the same 32 bits, from -2147483648 to 4294967295. The
  // upper half wraps to negative: 4294967295 gives the seed -1. None stays an empty optional, so
  // each caller decides what a missing seed means.
  const auto value = seed.cast<int64_t>();
  if (value < INT32_MIN || value > UINT32_MAX) throw py::value_error("a seed is a 32-bit value");
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// ---------------------------------------------------------------------------

class PyMatch {
 public:
  // Checks and converts the arguments, builds the engine, then sets up the memory behind `bodies`.
  // The engine comes before the shape and the rows because it alone knows how many robots are
  // steered and how many bodies there are.
  PyMatch(const py::object& folder, const py::object& seed, const py::object& team1, const py::object& team2,
          bool sandbox) {
    EngineSetup setup;
    setup.Folder = FolderOf(folder);
    setup.Seed = SeedOf(seed);
    setup.Libraries = {LibraryPath(team1, "team1"), LibraryPath(team2, "team2")};
    setup.Sandboxed = sandbox;
    // The host program is looked up just for a sandboxed match, so a match played in this process
    // does not depend on it.
    if (sandbox) setup.HostProgram = HostProgram();
    engine_ = std::make_unique<Engine>(setup);
    shape_ = {Steered()};
    // Sized once here and not resized afterwards: `bodies` points straight into this vector, and a
    // reallocation would leave that array on freed memory. The rows are held apart from the
    // engine, so an array that outlives the match keeps the rows and not the whole match.
    rows_ = std::make_shared<std::vector<BodyRow>>(static_cast<std::size_t>(engine_->BodyCount()));
    Refresh();
    bodies_ = View(rows_, rows_->data(), {engine_->BodyCount()}, BodyType());
  }

  int32_t Steered() const { return static_cast<int32_t>(engine_->SteeredRobots().size()); }

  int32_t Step(const py::handle turn, const py::handle accel, const py::handle labels) {
    // This test and the argument checks below come before Tick, so a call refused with ValueError
    // has not moved the match.
    if (engine_->Over()) throw py::value_error("the match is over: call reset() to play another");
    // With both commands None, t and a point to the same buffer. That works because the second
    // Zeros() assigns the same length, which neither reallocates nor changes the values.
    const double* t = turn.is_none() ? Zeros() : Commands(turn, "turn", shape_, turnBuffer_);
    const double* a = accel.is_none() ? Zeros() : Commands(accel, "accel", shape_, accelBuffer_);
    const char* l = labels.is_none() ? nullptr : Labels(labels);
    const TickResult result = engine_->Tick(t, a, l);
    // Tick changes the engine's state but not the rows, so they are written again before Python
    // can look at `bodies`.
    Refresh();
    return result.Goal;
  }

  void Reset(const py::object& seed) {
    // Without a seed the match repeats the one it used. A seed of 0 is passed on and takes a fresh
    // seed; SeedUsed() then reports that one, so a later reset() without arguments replays it.
    engine_->Reset(SeedOf(seed).value_or(engine_->SeedUsed()));
    Refresh();
  }

  py::bytes Save() const { return py::bytes(engine_->Save()); }

  void Restore(const py::bytes& bytes) {
    try {
      // The view reads the bytes object's own memory, which the argument keeps alive during the
      // call. A failed restore leaves the state as it was, so skipping Refresh on that path keeps
      // the rows right.
      engine_->Restore(std::string_view(bytes));
    } catch (const std::invalid_argument& e) {
      throw py::value_error(e.what());
    }
    Refresh();
  }

  py::bytes Block() const {
    // The block is copied into the bytes object, so what the caller holds does not change with the
    // next tick.
    const WorldSnapshot& block = engine_->Block();
    return py::bytes(reinterpret_cast<const char*>(block.Data()), block.Size());
  }

  py::array Render(int labels) {
    if (labels < 0 || labels > 2) throw py::value_error("labels is 0 (none), 1 (numbers) or 2 (labels)");
    // One picture per labels mode, made at its first use and kept for later frames, so a match
    // that is not drawn makes none. The range check above is also what keeps this index inside the
    // array of three.
    auto& picture = pictures_[static_cast<std::size_t>(labels)];
    if (!picture) picture = std::make_unique<Picture>(*engine_, labels);
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    picture->Draw(*engine_, rgb, width, height);
    // Height comes first: the pixels are laid out row by row with three bytes each. Each call
    // draws into a new vector, so earlier frames stay as they were.
    return Own(std::move(rgb), {height, width, 3});
  }

  // For the bindings that read the engine or start and stop a recording. These leave the state
  // alone; code that changes it through this reference would also have to call Refresh, or
  // `bodies` would show the old tick.
  Engine& engine() { return *engine_; }
  const py::array& Bodies() const { return bodies_; }

 private:
  // Copies the bodies into the memory that `bodies` views. It must follow each change of the
  // engine's state: construction, step, reset and restore.
  void Refresh() { engine_->WriteBodies(rows_->data()); }

  const double* Zeros() {
    zeros_.assign(static_cast<std::size_t>(Steered()), 0.0);
    return zeros_.data();
  }

  const char* Labels(const py::handle labels) {
    const std::size_t k = static_cast<std::size_t>(Steered());
    const py::sequence items = py::reinterpret_borrow<py::sequence>(labels);
    // The type test stands first so that len() is not asked of an object without one. A str is a
    // sequence too: with three steered robots "abc" gives each of them one letter.
    if (!py::isinstance<py::sequence>(labels) || py::len(items) != k) {
      throw py::value_error("labels must be a sequence of " + std::to_string(k) +
                            " texts of at most 5 bytes, one per steered robot");
    }
    // Filling with zero bytes clears the labels of the previous call and pads short ones. With
    // "AB" for the third robot, bytes 10 and 11 hold the letters and 12 to 14 stay zero. There is
    // no terminator after five characters, so readers must go by the width.
    labelBuffer_.assign(5 * k, '\0');
    for (std::size_t j = 0; j < k; ++j) {
      const py::object item = items[j];
      std::string text;
      // Latin-1 gives one byte per character, so the limit of five bytes is five characters for a
      // str. A character beyond U+00FF makes the encoding raise UnicodeEncodeError, which is a
      // ValueError in Python.
      if (py::isinstance<py::bytes>(item)) text = item.cast<std::string>();
      else if (py::isinstance<py::str>(item)) text = py::str(item).attr("encode")("latin-1").cast<std::string>();
      else throw py::value_error("a label is a str or bytes of at most 5 bytes");
      if (text.size() > 5) throw py::value_error("a label has at most 5 bytes: " + text);
      std::memcpy(labelBuffer_.data() + 5 * j, text.data(), text.size());
    }
    return labelBuffer_.data();
  }

  std::unique_ptr<Engine> engine_;
  std::vector<py::ssize_t> shape_;  // of the commands
  // Shared with the numpy array in `bodies_`; the length must stay fixed.
  std::shared_ptr<std::vector<BodyRow>> rows_;
  py::array bodies_;
  // Members, so that the pointers handed to Tick stay good during the call and the memory is
  // reused. Turn and accel need a buffer each because both are in use at once.
  std::vector<double> turnBuffer_, accelBuffer_, zeros_;
  std::vector<char> labelBuffer_;
  std::array<std::unique_ptr<Picture>, 3> pictures_;
};

// ---------------------------------------------------------------------------

class PyVecMatch {
 public:
  PyVecMatch(int64_t n, const py::object& folder, const py::object& seeds, const py::object& opponent,
             const py::object& threads, int64_t maxTicks, bool blocks, py::object reward)
      : reward_(std::move(reward)) {
    // The upper bound of 16777216 matches keeps n well inside the int32_t that Count takes below.
    if (n < 1 || n > (1 << 24)) throw py::value_error("n is the number of matches: at least 1");
    if (maxTicks < 0) throw py::value_error("max_ticks is 0 (no limit) or more");
    VecSetup setup;
    setup.Match.Folder = FolderOf(folder);
    setup.Match.Libraries = {std::nullopt, LibraryPath(opponent, "opponent")};
    setup.Count = static_cast<int32_t>(n);
    setup.MaxTicks = maxTicks;
    setup.Blocks = blocks;
    setup.Threads = threads.is_none() ? UsableProcessors() : threads.cast<int>();
    if (setup.Threads < 1) throw py::value_error("threads is at least 1");
    if (seeds.is_none() || py::isinstance<py::int_>(seeds)) {
      const int64_t first = seeds.is_none() ? 1 : seeds.cast<int64_t>();
      // Consecutive seeds that wrap at 32 bits: the default first seed 1 with n = 3 gives 1, 2, 3,
      // while a first seed of 2147483647 is followed by -2147483648.
      for (int64_t i = 0; i < n; ++i) setup.Seeds.push_back(static_cast<int32_t>(static_cast<uint32_t>(first + i)));
    } else {
      for (const py::handle s : seeds) setup.Seeds.push_back(*SeedOf(py::reinterpret_borrow<py::object>(s)));
      // Counted after the loop because the seeds may come from any iterable, also one without a
      // length such as a generator.
      if (static_cast<int64_t>(setup.Seeds.size()) != n) {
        throw py::value_error("seeds must hold one seed per match (" + std::to_string(n) + ")");
      }
    }
    {
      // Loading and building n matches can take a while, so other Python threads may run
      // meanwhile. The setup holds plain C++ values and no Python objects. If the constructor
      // throws, leaving this block takes the GIL back before the error is translated.
      py::gil_scoped_release free;
      vec_ = std::make_shared<VecMatch>(setup);
    }
    VecMatch& v = *vec_;
    const py::ssize_t size = v.Count(), b = v.Bodies();
    // The arrays from here on look straight into the batch's vectors and share ownership of the
    // whole VecMatch, so an array kept by the caller keeps the batch alive. This needs those
    // vectors to keep their place and length for the life of the batch.
    observations_ = View(vec_, v.Observations.data(), {size, b, ObservationFields});
    finalObservations_ = View(vec_, v.FinalObservations.data(), {size, b, ObservationFields});
    // The one writeable view of the batch, since a reward function's result is copied into it
    // through numpy.
    rewards_ = View(vec_, v.Rewards.data(), {size}, py::dtype::of<float>(), true);
    // The explicit dtype shows the flags to numpy as bool, which takes one byte per item, so the
    // vector behind it must hold one byte per match.
    terminated_ = View(vec_, v.Terminated.data(), {size}, py::dtype("bool"));
    truncated_ = View(vec_, v.Truncated.data(), {size}, py::dtype("bool"));
    goals_ = View(vec_, v.Goals.data(), {size});
    nonFinite_ = View(vec_, v.NonFinite.data(), {size});
    scores_ = View(vec_, v.Scores.data(), {size, 2});
    ticks_ = View(vec_, v.Ticks.data(), {size});
    seeds_ = View(vec_, v.EpisodeSeeds.data(), {size});
    if (blocks) blocks_ = View(vec_, v.Blocks.data(), {size, static_cast<py::ssize_t>(v.BlockBytes())});
    // Commands are checked against (n, steered): 8 matches with 11 steered robots take arrays of
    // shape (8, 11), each match's commands side by side.
    shape_ = {size, v.Steered()};
  }

  py::tuple Step(const py::object& self, const py::handle turn, const py::handle accel) {
    // A wrong shape or dtype is refused here, before any match has moved. Unlike in a single
    // match, None is not taken as zeros.
    const double* t = Commands(turn, "turn", shape_, turnBuffer_);
    const double* a = Commands(accel, "accel", shape_, accelBuffer_);
    {
      // The order matters: the flag is set while the GIL is still held, then the GIL is released.
      // On the way out, also after an exception, the destructors run in reverse, so the GIL is
      // held again before the flag is cleared.
      const Busy busy(busy_);
      py::gil_scoped_release free;
      vec_->Step(t, a);
    }
    // Called after the block above, so the GIL is held and the outputs of this tick are complete
    // when the reward function reads them.
    Reward(self);
    // The same array objects are returned at every step. A caller that stores observations from
    // one step to the next must copy them, or all the stored entries show the latest tick.
    return py::make_tuple(observations_, rewards_, terminated_, truncated_);
  }

  // Returns the same array that step() gives, now holding the first observations. No reward is
  // computed for a reset.
  py::array Reset() {
    {
      const Busy busy(busy_);
      py::gil_scoped_release free;
      vec_->Reset();
    }
    return observations_;
  }

  VecMatch& vec() { return *vec_; }
  std::vector<py::ssize_t> shape_;
  py::array observations_, finalObservations_, rewards_, terminated_, truncated_, goals_, nonFinite_, scores_,
      ticks_, seeds_;
  py::object blocks_ = py::none();

 private:
  // A reward of the caller's own, computed from the batch in numpy.
  void Reward(const py::object& self) {
    // Without a function of the caller's, the rewards stay as VecMatch wrote them during the step.
    if (reward_.is_none()) return;
    // Copies into the existing array, so arrays the caller already holds see the new rewards.
    // "same_kind" lets a float64 result narrow to float32 but refuses complex numbers; a scalar is
    // spread over all matches. If the function raises, the tick has been played all the same.
    py::module_::import("numpy").attr("copyto")(rewards_, reward_(self), "casting"_a = "same_kind");
  }

  // The GIL is released while the matches step: a second Python thread
  // must not step them at the same time.
  class Busy {
   public:
    explicit Busy(bool& flag) : flag_(flag) {
      // Thrown from the constructor, so the destructor does not run for the refused call and the
      // flag of the thread that is stepping stays set. Python sees a RuntimeError.
      if (flag_) throw std::runtime_error("this VecMatch is being stepped by another thread");
      flag_ = true;
    }
    ~Busy() { flag_ = false; }

   private:
    bool& flag_;
  };

  // Shared with every output array; the matches are freed when this object and the last of those
  // arrays are gone.
  std::shared_ptr<VecMatch> vec_;
  bool busy_ = false;  // read and written with the GIL held
  // The caller's function, or None for the batch's own rewards.
  py::object reward_;
  std::vector<double> turnBuffer_, accelBuffer_;
};

// Reads a recording into columns and gives each one to numpy without copying. Columns per tick and
// body have shape (t, b), those per tick start with t, and team and radius have one entry per
// body.
py::dict ReadRecording(const std::filesystem::path& file) {
  RecordingArrays a;
  {
    // The file is read into plain C++ vectors, so the GIL is not needed until the dict is built.
    py::gil_scoped_release free;
    a = ReadRecordingArrays(file);
  }
  const py::ssize_t t = a.Ticks, b = a.Bodies;
  // Taken before the goals are moved into their array below, after which the vector no longer
  // tells their number.
  const auto goals = static_cast<py::ssize_t>(a.Goals.size());
  py::dict d;
  d["x"] = Own(std::move(a.X), {t, b});
  d["y"] = Own(std::move(a.Y), {t, b});
  d["vx"] = Own(std::move(a.Vx), {t, b});
  d["vy"] = Own(std::move(a.Vy), {t, b});
  d["heading"] = Own(std::move(a.Heading), {t, b});
  // The labels are one run of bytes, five per label. The "S5" dtype sets the strides to 5 and 5 *
  // b, so the vector must hold 5 * t * b bytes; numpy drops trailing zero bytes when it reads an
  // item.
  d["label"] = Own(std::move(a.Labels), {t, b}, py::dtype("S5"));
  // The tick column is made here, 0 to t - 1, so that row i of each per-tick column belongs to
  // tick i.
  std::vector<int64_t> ticks(static_cast<std::size_t>(t));
  for (int64_t i = 0; i < t; ++i) ticks[static_cast<std::size_t>(i)] = i;
  d["tick"] = Own(std::move(ticks), {t});
  d["half"] = Own(std::move(a.Half), {t});
  d["clock"] = Own(std::move(a.Clock), {t});
  d["score"] = Own(std::move(a.Score), {t, 2});
  d["team"] = Own(std::move(a.Team), {b});
  d["radius"] = Own(std::move(a.Radius), {b});
  d["goals"] = Own(std::move(a.Goals), {goals}, GoalType());
  d["seed"] = a.Seed;
  d["libraries"] = py::make_tuple(a.Libraries[0], a.Libraries[1]);
  d["complete"] = a.Complete;
  d["damage"] = a.Damage;
  return d;
}

// Maps the module's C++ errors to the package's Python classes. An exception that none of the
// handlers takes leaves the lambda again and pybind11 passes it to its other translators, which
// turn std::invalid_argument into ValueError, for example.
void TranslateErrors() {
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      // Rethrowing is how the type of a stored exception is found; doing so with a null pointer
      // would be undefined.
      if (p) std::rethrow_exception(p);
    } catch (const ConfigError& e) {
      // An instance is built here, not just a message, so that Python code can read file, line and
      // reason as attributes.
      const py::object error =
          ErrorClass("ConfigError")(ConfigFailure(e), "file"_a = e.file, "line"_a = e.line, "reason"_a = e.reason);
      PyErr_SetObject(error.get_type().ptr(), error.ptr());
    } catch (const AgentError& e) {
      // AgentError derives from std::runtime_error, so without this handler it would reach Python
      // as a plain RuntimeError.
      PyErr_SetObject(ErrorClass("AgentError").ptr(), py::str(e.what()).ptr());
    } catch (const record::RecordError& e) {
      PyErr_SetObject(ErrorClass("RecordError").ptr(), py::str(e.what()).ptr());
    }
  });
}

}  // namespace
}  // namespace vfoot::python

// Runs once, when Python first imports the module: it registers the error translation and the
// loader for Python agents, then the two classes and the free functions.
PYBIND11_MODULE(_vfoot, m) {
  using namespace vfoot::python;
  m.doc() = "The compiled core of the vfoot package: use it through `vfoot`.";
  TranslateErrors();
  // A team given as a Python agent plays, in-process, in this interpreter.
  vfoot::sandbox::SetInProcessPython(&vfoot::pyagent::LoadPythonAgent);

  py::class_<PyMatch>(m, "Match", R"doc(
One match of a match folder, stepped from Python.

Match(folder=None, seed=None, team1=None, team2=None, sandbox=False)

folder: the match folder (None: the default match that comes with vfoot).
seed: replaces the folder's seed (0, as in a folder, takes a fresh one).
team1, team2: an agent's path (a library, a Python agent, a program) or
"NAME=PATH ARGS..." (a script and its interpreter) plays that team with the
agent (in this process, or each in a locked-down host process with
sandbox=True); None steers the team from Python through step().
Raises ConfigError for a configuration file that is missing or wrong, and
AgentError for an agent that cannot be played.)doc")
      .def(py::init<const py::object&, const py::object&, const py::object&, const py::object&, bool>(),
           "folder"_a = py::none(), "seed"_a = py::none(), "team1"_a = py::none(), "team2"_a = py::none(),
           "sandbox"_a = false)
      .def("step", &PyMatch::Step, "turn"_a = py::none(), "accel"_a = py::none(), "labels"_a = py::none(), R"doc(
Plays one tick of 0.05 s.

turn, accel: one command per Python-steered robot (team 1's first, in body
order), in the units agents use: radians per step and units per step per
step (negative brakes). Shape (steered,), real numbers; None: 0.0 for every
steered robot (so step() plays a match of two library teams). A NaN or
infinite command gives its robot zero commands and counts as a `non_finite`
fault.
labels: optionally five bytes (str or bytes) per steered robot, shown
beside it and kept in the state.
Returns 0, 1 (right goal: team 1 scored) or 2 (left goal: team 2 scored).
Raises ValueError on a wrong shape or dtype, and once the match is over.)doc")
      .def("reset", &PyMatch::Reset, "seed"_a = py::none(), R"doc(
Starts the match again from its kickoff: clock 0, half 1, score 0:0.
seed: the seed of the new match (None: the one this match used).)doc")
      .def("save", &PyMatch::Save, "The whole match state (and its goals) as bytes, for restore().")
      .def("restore", &PyMatch::Restore, "data"_a, R"doc(
Puts the match back to a state save() gave. Raises ValueError, leaving the
match unchanged, for bytes that are damaged or from another match model.
Ends a recording under way.)doc")
      .def("state_hash", [](PyMatch& self) { return self.engine().StateHash(); },
           "The hash of every field of the state: the runner's `--hash` state hash.")
      .def("block", &PyMatch::Block, "The snapshot block as an agent sees it now (bytes).")
      .def(
          "record", [](PyMatch& self, const std::filesystem::path& path) { self.engine().StartRecording(path); },
          "path"_a, R"doc(
Records the match from its kickoff on into `path` (a vfoot recording, as
vfoot-match --record writes). Call it before the first step or right after
reset(); the recording ends with stop_recording(), reset(), restore() or
when the match is deleted.)doc")
      .def(
          "stop_recording", [](PyMatch& self) { self.engine().StopRecording(); },
          "Closes the recording under way, if any; raises RecordError when it could not be written.")
      .def("render", &PyMatch::Render, "labels"_a = 0, R"doc(
The field view as the window draws it, as an (height, width, 3) uint8 RGB
array, with the folder's bitmaps. labels: 0 nothing, 1 robot numbers, 2
robot labels beside the robots. No display is needed.)doc")
      .def_property_readonly("bodies", &PyMatch::Bodies, R"doc(
Every body (ball first, then team 1, then team 2) as a read-only numpy
structured array viewing the match's own memory, current after every step:
x, y (field units), vx, vy (units per second, 0 at rest), heading (radians
in (0, 2pi], as agents see it), radius, team (0 ball, 1, 2).)doc")
      .def_property_readonly("score", [](PyMatch& self) {
        // Goals are counted by the goal they fell in. Team 1 scores in the right goal, so the
        // right count comes first.
        return py::make_tuple(self.engine().GoalsRight(), self.engine().GoalsLeft());
      }, "(team 1's goals, team 2's goals).")
      .def_property_readonly("clock", [](PyMatch& self) { return self.engine().Clock(); },
                             "Seconds played in the current half.")
      .def_property_readonly("half", [](PyMatch& self) { return self.engine().Half(); },
                             "1, 2, or 3 once the match is over.")
      .def_property_readonly("tick", [](PyMatch& self) { return self.engine().TickCount(); },
                             "Ticks played.")
      .def_property_readonly("done", [](PyMatch& self) { return self.engine().Over(); },
                             "Whether the match is over.")
      .def_property_readonly("seed", [](PyMatch& self) { return self.engine().SeedUsed(); },
                             "The seed the match plays (pass it as seed= to play it again).")
      .def_property_readonly("goals", [](PyMatch& self) { return GoalList(self.engine().Goals()); }, R"doc(
The goals so far: dicts of tick, half, clock (of the tick that scored),
goal ("right" or "left"), team (who scored) and score (after it).)doc")
      .def_property_readonly("steered", &PyMatch::Steered, "How many robots step() steers.")
      .def_property_readonly("robots_per_team", [](PyMatch& self) { return self.engine().RobotsPerTeam(); },
                             "Robots in each team.")
      .def_property_readonly("faults", [](PyMatch& self) {
        // Entry 0 belongs to team 1. The dicts are built from the counts at the time of access and
        // do not follow later ticks.
        return py::make_tuple(FaultDict(self.engine().Faults()[0]), FaultDict(self.engine().Faults()[1]));
      }, "Failed agent calls (or non-finite commands) per team: ({kind: count}, {kind: count}).")
      .def_property_readonly("folder", [](PyMatch& self) { return self.engine().Folder(); },
                             "The match folder.");

  py::class_<PyVecMatch>(m, "VecMatch", R"doc(
n copies of a match stepped together on C++ threads (the GIL released).

VecMatch(n, folder=None, seeds=None, opponent=None, threads=None,
         max_ticks=0, blocks=False, reward=None)

Team 1 is steered from Python in every match; team 2 plays `opponent`, an
agent library played in this process (trusted), or is steered from Python
too (None). The library is loaded once and called by every thread at once:
with threads > 1 it must be stateless or thread-safe. seeds: the first seed
of each match (a sequence of n), or the first of n consecutive ones (an
int; default 1); match i's e-th match plays seed_i + e * n. threads:
default all usable processors; the results do not depend on it, for an
opponent whose answers depend on the block alone. max_ticks: cut a match after this many ticks
(truncated). blocks: also publish every match's snapshot block. reward: a
function called with this VecMatch after every step, returning the (n,)
rewards (default: the goal difference of the tick for team 1).
Every output is a numpy array allocated once and rewritten by each step.)doc")
      .def(py::init<int64_t, const py::object&, const py::object&, const py::object&, const py::object&, int64_t,
                    bool, py::object>(),
           "n"_a, "folder"_a = py::none(), "seeds"_a = py::none(), "opponent"_a = py::none(),
           "threads"_a = py::none(), "max_ticks"_a = 0, "blocks"_a = false, "reward"_a = py::none())
      .def(
          "step",
          [](py::object self, const py::handle turn, const py::handle accel) {
            // `self` is taken as a Python object and cast by hand, because the reward function
            // must be given the very object the caller holds, with its Python properties.
            return self.cast<PyVecMatch&>().Step(self, turn, accel);
          },
          "turn"_a, "accel"_a, R"doc(
One tick of every match. turn, accel: shape (n, steered), agent units.
A match that ends (over, or cut at max_ticks) starts again at once with its
next seed; its last observation is in final_observations.
Returns (observations, rewards, terminated, truncated).)doc")
      .def(
          "reset", &PyVecMatch::Reset,
          "Starts every match again at its first seed; returns the observations.")
      .def_property_readonly("observations", [](PyVecMatch& v) { return v.observations_; },
                             "(n, bodies, 5) float32: x, y, vx, vy, heading of every body.")
      .def_property_readonly("final_observations", [](PyVecMatch& v) { return v.finalObservations_; },
                             "(n, bodies, 5) float32: the last observation of the matches that just ended.")
      .def_property_readonly("rewards", [](PyVecMatch& v) { return v.rewards_; }, "(n,) float32.")
      .def_property_readonly("terminated", [](PyVecMatch& v) { return v.terminated_; },
                             "(n,) bool: the match ended with this tick.")
      .def_property_readonly("truncated", [](PyVecMatch& v) { return v.truncated_; },
                             "(n,) bool: the match was cut at max_ticks with this tick.")
      .def_property_readonly("goals", [](PyVecMatch& v) { return v.goals_; },
                             "(n,) int8: 0, 1 (team 1 scored) or 2 (team 2 scored) this tick.")
      .def_property_readonly("non_finite", [](PyVecMatch& v) { return v.nonFinite_; },
                             "(n,) int32: commands given as NaN or infinite this tick (played as zero).")
      .def_property_readonly("scores", [](PyVecMatch& v) { return v.scores_; },
                             "(n, 2) int32: the score of the match each tick played (its final one if it ended).")
      .def_property_readonly("ticks", [](PyVecMatch& v) { return v.ticks_; },
                             "(n,) int64: ticks played by each running match.")
      .def_property_readonly("seeds", [](PyVecMatch& v) { return v.seeds_; },
                             "(n,) int32: the seed of each running match.")
      .def_property_readonly("blocks", [](PyVecMatch& v) { return v.blocks_; },
                             "(n, block bytes) uint8 snapshot blocks, when built with blocks=True (else None).")
      .def_property_readonly("n", [](PyVecMatch& v) { return v.vec().Count(); }, "Matches.")
      .def_property_readonly("bodies", [](PyVecMatch& v) { return v.vec().Bodies(); }, "Bodies per match.")
      .def_property_readonly("steered", [](PyVecMatch& v) { return v.vec().Steered(); },
                             "Robots steered from Python per match.")
      .def_property_readonly("threads", [](PyVecMatch& v) { return v.vec().Threads(); }, "Threads stepping.")
      .def(
          "state_hash",
          [](PyVecMatch& v, int32_t i) {
            // Python's negative indices are not supported: -1 raises IndexError like an index past
            // the end, and At() is reached with 0 to n - 1.
            if (i < 0 || i >= v.vec().Count()) throw py::index_error("no match " + std::to_string(i));
            return v.vec().At(i).StateHash();
          },
          "i"_a,
          "The state hash of match i (as Match.state_hash).");

  // The leading underscore marks it as internal to the package; users reach it through
  // vfoot.read_recording.
  m.def("_read_recording", &ReadRecording, "path"_a, "The recording's columns (see vfoot.read_recording).");
  m.def("_can_draw", &CanDraw, "Whether this build can render.");
}
