// Python agents in the embedded interpreter: what loads and what is refused
// with its file and line, and what each kind of answer costs the robot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "pyagent/python_agent.h"
#include "tests/agents/small_world.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::pyagent {
namespace {

using vfoot::testing::ScratchFolder;
using vfoot::testing::SmallWorld;

const PythonSearchPath Search = BuildSearchPath(VFOOT_PYTHON_SDK_DIR);

// The agent is null when loading was refused, and the problem then holds the reason.
struct Loaded {
  std::unique_ptr<PythonAgent> Agent;
  std::string Problem;
};

// The folder belongs to the caller, so a test can put helper modules beside the agent first. The
// 11 matches the eleven-body worlds that the tests play.
Loaded LoadSource(const ScratchFolder& folder, const std::string& source, const std::string& name = "agent.py") {
  folder.Write(name, source);
  Loaded loaded;
  loaded.Agent = PythonAgent::Load(folder.path() / name, Search, 11, loaded.Problem);
  return loaded;
}

struct Refusal {
  const char* name;
  const char* source;
  // Starts with the colon after the path, followed by a line number if the refusal has one.
  const char* problem;  // what the reason says after the agent file's path
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RefusedAgent : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedAgent, HasNoAgentAndTheReasonNamesFileAndLine) {
  const ScratchFolder folder;
  const Loaded loaded = LoadSource(folder, GetParam().source);
  EXPECT_EQ(loaded.Agent, nullptr);
  EXPECT_EQ(loaded.Problem, (folder.path() / "agent.py").string() + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RefusedAgent,
    ::testing::Values(
        Refusal{"syntax_error", "def act(view, robot):\n    return (0.0,\n\nx = = 1\n",
                ":2: SyntaxError: '(' was never closed"},
        Refusal{"import_error", "import math\nimport no_such_module_here\n",
                ":2: ModuleNotFoundError: No module named 'no_such_module_here'"},
        Refusal{"raises_at_import", "def act(view, robot):\n    return 0, 0\nraise ValueError('not today')\n",
                ":3: ValueError: not today"},
        Refusal{"exits_at_import", "import sys\nsys.exit(3)\n", ":2: SystemExit: 3"},
        Refusal{"no_act", "def play(view, robot):\n    return 0, 0\n",
                ": defines neither act(view, robot) nor act_team(view, robots)"},
        Refusal{"act_not_a_function", "act = 5\n", ": act is a int, not a function"}));

TEST(PythonAgent, AnImportErrorInAHelperModuleNamesTheHelpersLine) {
  const ScratchFolder folder;
  folder.Write("helper.py", "x = 1\ny = undefined_name\n");
  const Loaded loaded = LoadSource(folder, "import helper\ndef act(view, robot):\n    return 0, 0\n");
  EXPECT_EQ(loaded.Problem, (folder.path() / "helper.py").string() + ":2: NameError: name 'undefined_name' is not defined");
}

// One robot's call, as its answer, with what the call did to the labels.
struct Call {
  const char* name;
  const char* source;
  bool faulted;
  // Compared just when the call faulted; the other cases leave it empty.
  FaultKind fault;
  double turn, accel;
};

void PrintTo(const Call& c, std::ostream* os) { *os << c.name; }

class AnswerOfOneCall : public ::testing::TestWithParam<Call> {};

TEST_P(AnswerOfOneCall, GivesTheCommandsOrTheFaultOfItsKind) {
  const Call& c = GetParam();
  const ScratchFolder folder;
  const Loaded loaded = LoadSource(folder, c.source);
  ASSERT_NE(loaded.Agent, nullptr) << loaded.Problem;
  SmallWorld world(11);
  WorldSnapshot kept(11);
  AgentAnswer answers[5];
  // Plays robots 1 to 5, and the array needs one answer for each of them. The 0 names the robot
  // whose block is to be kept, and here it matches none of the five.
  loaded.Agent->PlayTeam(world.Block, 1, 5, 0, kept, answers);
  // The same answer is expected for all five robots, so a fault in the first call must not keep
  // the others from being played. A faulted robot gets zero for both commands.
  for (const AgentAnswer& a : answers) {
    EXPECT_EQ(a.Fault.has_value(), c.faulted);
    if (c.faulted) {
      EXPECT_EQ(a.Fault, c.fault);
    }
    EXPECT_EQ(a.Turn, c.turn);
    EXPECT_EQ(a.Accel, c.accel);
  }
}

// An exit during a call counts as an exception and leaves the process running. A function without
// a return gives None, which is malformed. One pair for five robots faults the whole team,
// including the robot it could have served. In the last case the 1 is finite, but it is dropped
// together with the NaN.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerOfOneCall,
    ::testing::Values(
        Call{"numbers", "def act(view, robot):\n    return 0.25, -1\n", false, {}, 0.25, -1.0},
        Call{"list", "def act(view, robot):\n    return [robot * 0 + 0.5, 2]\n", false, {}, 0.5, 2.0},
        Call{"numpy_scalars", "import numpy\ndef act(view, robot):\n    return numpy.float64(0.5), numpy.int32(3)\n",
             false, {}, 0.5, 3.0},
        Call{"team_call", "def act_team(view, robots):\n    return [(0.125, 1.5) for r in robots]\n", false, {},
             0.125, 1.5},
        Call{"raises", "def act(view, robot):\n    return 1 / 0\n", true, FaultKind::Exception, 0, 0},
        Call{"exits", "import sys\ndef act(view, robot):\n    sys.exit(0)\n", true, FaultKind::Exception, 0, 0},
        Call{"three_numbers", "def act(view, robot):\n    return 1, 2, 3\n", true, FaultKind::Malformed, 0, 0},
        Call{"text", "def act(view, robot):\n    return 'left', 'fast'\n", true, FaultKind::Malformed, 0, 0},
        Call{"nothing", "def act(view, robot):\n    pass\n", true, FaultKind::Malformed, 0, 0},
        Call{"huge_answer", "def act(view, robot):\n    return tuple(range(10**6))\n", true, FaultKind::Malformed, 0, 0},
        Call{"team_call_too_short", "def act_team(view, robots):\n    return [(1, 1)]\n", true,
             FaultKind::Malformed, 0, 0},
        Call{"team_call_raises", "def act_team(view, robots):\n    raise KeyError(robots[0])\n", true,
             FaultKind::Exception, 0, 0},
        Call{"not_finite", "def act(view, robot):\n    return float('nan'), 1\n", true, FaultKind::NonFinite, 0, 0}));

// The view reads the block by the C header's names; labels written through
// it reach the calls after it, as a library's do, and only the robot's own.
TEST(PythonAgent, ReadsTheBlockAndCopiesEachRobotsLabelBackForTheCallsAfterIt) {
  const ScratchFolder folder;
  const Loaded loaded = LoadSource(folder,
                                   "def act(view, robot):\n"
                                   "    seen = view.label(robot - 1) if robot > 1 else b''\n"
                                   "    view.set_label(robot, 'R%d' % robot)\n"
                                   "    view.set_label(0, 'BALL!')\n"  // not its own: discarded
                                   "    ok = seen == (b'R%d   ' % (robot - 1) if robot > 1 else b'')\n"
                                   "    return view.x(robot), view.heading(robot) if ok else -1\n");
  ASSERT_NE(loaded.Agent, nullptr) << loaded.Problem;
  SmallWorld world(11);
  WorldSnapshot kept(11);
  AgentAnswer answers[5];
  // The 3 asks for robot 3's block to be kept, which the checks on the kept labels below rely on.
  loaded.Agent->PlayTeam(world.Block, 1, 5, 3, kept, answers);
  for (int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(answers[i - 1].Turn, SnapshotX(world.Block, static_cast<int16_t>(i)));
    EXPECT_EQ(answers[i - 1].Accel, SnapshotHeading(world.Block, static_cast<int16_t>(i)));
    EXPECT_EQ(std::string(world.Block.Label(i), 5), "R" + std::to_string(i) + "   ");
  }
  EXPECT_EQ(std::string(world.Block.Label(0), 5), "Ball ");
  EXPECT_EQ(std::string(kept.Label(3), 5), "R3   ");
  EXPECT_EQ(std::string(kept.Label(0), 5), "BALL!");  // the kept copy is the call's own, as for a library
}

// One number carries two facts: 11 rows add 11000 to the robot's x. Columns follow the doubles of
// a record, so 0 is x and 5 is the radius.
TEST(PythonAgent, TheViewsNumpyArrayHoldsEveryBody) {
  const ScratchFolder folder;
  const Loaded loaded = LoadSource(folder,
                                   "def act(view, robot):\n"
                                   "    b = view.bodies()\n"
                                   "    return b[robot, 0] + b.shape[0] * 1000, b[0, 5]\n");
  ASSERT_NE(loaded.Agent, nullptr) << loaded.Problem;
  SmallWorld world(11);
  WorldSnapshot kept(11);
  AgentAnswer answers[5];
  loaded.Agent->PlayTeam(world.Block, 6, 10, 0, kept, answers);
  // Answers count from the first robot played, so index 0 belongs to robot 6.
  EXPECT_EQ(answers[0].Turn, SnapshotX(world.Block, 6) + 11000);
  EXPECT_EQ(answers[0].Accel, SnapshotRadius(world.Block, 0));
}

}  // namespace
}  // namespace vfoot::pyagent
