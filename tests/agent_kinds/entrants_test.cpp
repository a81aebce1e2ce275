// One small entrant of each form for each thing an agent may do, played
// against the example team: the match finishes, a fault is reported with
// its kind, and the example team's match is exactly the one it plays
// against a still team; a Python team and a library with the same policy
// play the same match.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "digest/sha256.h"
#include "run_program.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;
using nlohmann::json;

const std::string Runner = VFOOT_RUNNER;
const std::string Short = " --seed 3 --ticks 120 --call-limit 200 --json --hash";

json Play(const std::string& args, const fs::path& logs = {}) {
  const std::string log = logs.empty() ? "" : " --agent-log " + logs.string();
  const ProgramResult r = RunProgram(VFOOT_MATCH_DIR, Runner + Short + log + args);
  EXPECT_EQ(r.status, 0) << r.err;
  if (r.status != 0) return json::object();
  return json::parse(r.out);
}

std::string Read(const fs::path& path) { return Slurp(path); }

enum class Form { Python, Program };

struct Entrant {
  const char* name;
  Form form;
  const char* source;  // Python code, or for a program a Python script speaking the protocol; "" the kit
  const char* kind;    // the fault it must be reported with; "" none
  const char* status;  // its agent's status at the end
  bool inProcess = true;  // also played in-process (an endless Python loop would hang the runner there)
};


const Entrant Entrants[] = {
    {"python_good", Form::Python, "", "", "ok"},
    {"python_exception", Form::Python, "def act(view, robot):\n    raise RuntimeError('no plan')\n", "exception",
     "faulted"},
    {"python_endless_loop", Form::Python, "def act(view, robot):\n    while True:\n        pass\n", "time_limit",
     "stopped", false},
    {"python_syntax_error", Form::Python, "def act(view, robot)\n    return 0, 0\n", "", "missing"},
    {"python_huge_answer", Form::Python, "def act(view, robot):\n    return tuple(range(10**5))\n", "malformed",
     "faulted"},
    {"python_prints", Form::Python, "def act(view, robot):\n    print('robot', robot, 'thinks')\n    return 0, 0\n",
     "", "ok"},
    {"program_good", Form::Program, "", "", "ok"},
    {"program_garbage", Form::Program, "print('I am a football robot!', flush=True)\ninput()\n", "malformed",
     "stopped"},
    {"program_silence", Form::Program, "import sys, time\nprint('vfoot-agent 1 text', flush=True)\ntime.sleep(60)\n",
     "time_limit", "stopped"},
    {"program_early_exit", Form::Program,
     "import sys\nprint('vfoot-agent 1 text', flush=True)\nsys.stdin.readline()\nsys.exit(3)\n", "host_died",
     "stopped"},
    {"program_flood", Form::Program,
     "import sys\nprint('vfoot-agent 1 text', flush=True)\nwhile True:\n    sys.stdout.write('x' * 65536)\n", "flood",
     "stopped"},
};

struct Case {
  Entrant entrant;
  bool sandboxed;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.entrant.name << (c.sandboxed ? "" : "_in_process"); }

class EntrantAgainstExampleTeam : public ::testing::TestWithParam<Case> {};

TEST_P(EntrantAgainstExampleTeam, FinishesTheMatchAndReportsWhatItDid) {
  const Entrant& e = GetParam().entrant;
  const std::string mode = GetParam().sandboxed ? "" : " --in-process";
  const ScratchFolder folder;
  std::string team;
  if (e.form == Form::Python) {
    const std::string file = std::string(e.name) + ".py";
    if (*e.source == '\0') {
      fs::copy_file(fs::path(VFOOT_SOURCE_DIR) / "sdk/examples/example_team.py", folder.path() / file);
    } else {
      folder.Write(file, e.source);
    }
    team = (folder.path() / file).string();
  } else if (*e.source == '\0') {
    team = VFOOT_STDIO_EXAMPLE;
  } else {
    folder.Write("bot.py", e.source);
    team = "'py=" + std::string(VFOOT_PYTHON) + " " + (folder.path() / "bot.py").string() + "'";
  }
  const fs::path logs = folder.path() / "logs";
  fs::create_directory(logs);
  const json still = Play(mode + " --team1 " + VFOOT_STILL_AGENT);
  const json j = Play(mode + " --team1 " + team, logs);
  ASSERT_TRUE(j.contains("teams")) << j.dump();
  EXPECT_EQ(j["ticks"], 120);
  const json& agent = j["teams"][0]["agent"];
  EXPECT_EQ(agent["status"], e.status) << agent.dump();
  EXPECT_EQ(j["teams"][1]["agent"]["status"], "ok");
  if (*e.kind != '\0') {
    EXPECT_GT(agent["faults"].value(e.kind, 0), 0) << agent.dump();
  } else {
    EXPECT_TRUE(agent["faults"].empty()) << agent.dump();
  }
  const bool plays = std::string(e.name).ends_with("_good");
  if (!plays) {
    // Zero commands all match long: the example team's match is the one
    // against a still team, every body, clock and score.
    EXPECT_EQ(j["state_hash"], still["state_hash"]);
    EXPECT_EQ(j["snapshot_hash"], still["snapshot_hash"]);
    EXPECT_EQ(j["score"], still["score"]);
  }
  if (std::string(e.name) == "python_syntax_error") {
    EXPECT_EQ(agent["reason"], team + ":1: SyntaxError: expected ':'");
  }
  if (std::string(e.name) == "python_prints") {
    const std::string log = Read(logs / (GetParam().sandboxed ? "team1.log" : "agents.log"));
    EXPECT_NE(log.find("robot 3 thinks\n"), std::string::npos) << log;
  }
  if (std::string(e.name) == "python_exception") {
    const std::string log = Read(logs / (GetParam().sandboxed ? "team1.log" : "agents.log"));
    EXPECT_NE(log.find("line 2, in act\n    raise RuntimeError('no plan')\nRuntimeError: no plan"), std::string::npos)
        << log;
  }
}

std::vector<Case> Cases(bool sandboxed) {
  std::vector<Case> cases;
  for (const Entrant& e : Entrants) {
    if (sandboxed || e.inProcess) cases.push_back({e, sandboxed});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sandboxed, EntrantAgainstExampleTeam, ::testing::ValuesIn(Cases(true)));
INSTANTIATE_TEST_SUITE_P(InProcess, EntrantAgainstExampleTeam, ::testing::ValuesIn(Cases(false)));

// The policy of the example library, written in Python, plays its match
// move for move.
TEST(PythonTeam, PlaysTheSameMatchAsTheLibraryWithTheSamePolicy) {
  const std::string python = " --team1 " + std::string(VFOOT_SOURCE_DIR) + "/sdk/examples/example_team.py";
  for (const std::string mode : {"", " --in-process"}) {
    const json library = Play(mode);
    const json j = Play(mode + python);
    EXPECT_EQ(j["state_hash"], library["state_hash"]) << mode;
    EXPECT_EQ(j["snapshot_hash"], library["snapshot_hash"]) << mode;
  }
}

// In-process the interpreter comes from a module beside the programs,
// loaded only for a Python team: a runner without it plays every other
// team, and has no agent for the Python one, saying why.
TEST(PythonTeam, InProcessWithoutItsModuleHasNoAgentAndSaysWhy) {
  const testing::ScratchFolder lone;
  fs::copy_file(Runner, lone.path() / "vfoot-match");
  const std::string runner = (lone.path() / "vfoot-match").string();
  const testing::ProgramResult r = testing::RunProgram(
      VFOOT_MATCH_DIR, runner + Short + " --in-process --team1 " VFOOT_SOURCE_DIR "/sdk/examples/example_team.py");
  ASSERT_EQ(r.status, 0) << r.err;
  const json team1 = json::parse(r.out)["teams"][0]["agent"];
  EXPECT_EQ(team1["status"], "missing");
  EXPECT_EQ(team1["reason"], "in-process Python agents need the module " +
                                 (lone.path().parent_path() / "lib/vfoot/vfoot-python-agents.so").string() +
                                 ", which cannot be loaded: " +
                                 (lone.path().parent_path() / "lib/vfoot/vfoot-python-agents.so").string() +
                                 ": cannot open shared object file: No such file or directory");
  EXPECT_EQ(json::parse(r.out)["teams"][1]["agent"]["status"], "ok");
}

}  // namespace
}  // namespace vfoot

namespace vfoot {
namespace {

// A Python folder is named, in the JSON and the recording, by the digest of
// its files' digests and names, the same in either mode.
TEST(PythonFolder, IsNamedByTheDigestOfItsFiles) {
  const testing::ScratchFolder folder;
  folder.Write("team/agent.py", "from helper import steer\ndef act(view, robot):\n    return steer(view, robot)\n");
  folder.Write("team/helper.py", "def steer(view, robot):\n    return 0.01, view.max_accel()\n");
  folder.Write("team/__pycache__/helper.cpython-311.pyc", "not a part of the agent");
  const fs::path team = folder.path() / "team";
  const std::string listing = *digest::FileSha256(team / "agent.py") + "  agent.py\n" +
                              *digest::FileSha256(team / "helper.py") + "  helper.py\n";
  const std::string expected = *digest::BytesSha256(listing);
  for (const std::string mode : {"", " --in-process"}) {
    const fs::path recording = folder.path() / "m.vfr";
    const json j = Play(mode + " --team1 " + team.string() + " --record " + recording.string());
    EXPECT_EQ(j["teams"][0]["agent"]["status"], "ok") << j.dump();
    EXPECT_EQ(j["teams"][0]["sha256"], expected) << mode;
    const testing::ProgramResult replay =
        testing::RunProgram(folder.path(), std::string(VFOOT_REPLAY) + " m.vfr --json --to 1");
    ASSERT_EQ(replay.status, 0) << replay.err;
    const json head = json::parse(testing::Lines(replay.out).front());
    EXPECT_EQ(head["libraries"][0]["name"], "team") << head.dump();
    EXPECT_EQ(head["libraries"][0]["sha256"], expected) << mode;
  }
}

}  // namespace
}  // namespace vfoot
