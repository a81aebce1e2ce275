// The driver of program agents, played with small Python programs started
// plainly: answers in both forms reach the robots, and every way a program
// can fail costs its robots the step with the fault's kind, restarts it a
// few times, then stops the team, without ever hanging the simulator.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "stdio/program_agent.h"
#include "tests/agents/small_world.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::stdio {
namespace {

using vfoot::testing::ScratchFolder;
using vfoot::testing::SmallWorld;

const std::string Binary = R"(import sys, struct
inp, out = sys.stdin.buffer, sys.stdout.buffer
out.write(b"vfoot-agent 1 binary\n"); out.flush()
while True:
    head = inp.read(4)
    if len(head) < 4: break
    body = inp.read(struct.unpack("<I", head)[0])
    kind, tick, team, n = struct.unpack_from("<IqiI", body, 0)
    robots = struct.unpack_from("<%di" % n, body, 20)
    answer = struct.pack("<IqI", 2, tick, n) + b"".join(struct.pack("<idd5s", r, 0.5, 0.25, b"bin") for r in robots)
    out.write(struct.pack("<I", len(answer)) + answer); out.flush()
)";

// A text-form program; `answer` is Python that prints the answer for
// `tick` and `robots` (the words of the request's first line).
std::string TextProgram(const std::string& answer, const std::string& hello = "vfoot-agent 1 text") {
  return "import sys, time\nprint('" + hello +
         "', flush=True)\n"
         "for line in sys.stdin:\n"
         "    w = line.split()\n"
         "    if w[0] == 'tick': tick, robots = int(w[1]), w[5:]\n"
         "    if w[0] != 'end': continue\n" +
         answer + "    sys.stdout.flush()\n";
}

const std::string TextAnswer =
    "    print('tick %d' % tick)\n"
    "    for r in robots: print('robot %s 0.5 0.25 txt' % r)\n"
    "    print('end')\n";

struct Program {
  const char* name;
  std::string source;
  bool plays;          // answers its steps
  FaultKind fault;     // else: the fault of its first steps
  bool refused = false;
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

class ProgramTeam : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramTeam, PlaysOrFaultsWithItsKindAndStopsAfterItsRestarts) {
  const Program& p = GetParam();
  const ScratchFolder folder;
  folder.Write("bot.py", p.source);
  const int log = open((folder.path() / "log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ProgramSettings settings;
  // Long enough for Python to start on a loaded machine; one robot a step keeps the waits short.
  settings.CallLimitMilliseconds = 400;
  ProgramCommand command{{VFOOT_PYTHON, (folder.path() / "bot.py").string()}, folder.path(), {}};
  const auto launcher = PlainLauncher();
  ProgramAgent agent(settings, command, *launcher, 1, log);
  agent.BeginStart();
  std::string problem;
  ASSERT_EQ(agent.FinishStart(problem), !p.refused) << problem;
  if (p.refused) {
    EXPECT_EQ(problem, std::string(VFOOT_PYTHON) + " speaks version 2 of the agent protocol; this simulator speaks version 1");
    close(log);
    return;
  }
  SmallWorld world(3);
  WorldSnapshot kept(3);
  for (int step = 1; step <= 6; ++step) {
    AgentAnswer answers[1];
    agent.PlayTeam(world.Block, 1, 1, 1, kept, answers);
    for (const AgentAnswer& a : answers) {
      if (p.plays) {
        EXPECT_FALSE(a.Fault) << "step " << step << ": " << FaultKindName(*a.Fault);
        EXPECT_EQ(a.Turn, 0.5);
        EXPECT_EQ(a.Accel, 0.25);
      } else {
        // The first step and each of the three restarts fault; then the team stands.
        ASSERT_TRUE(a.Fault);
        EXPECT_EQ(*a.Fault, step <= 4 ? p.fault : FaultKind::Budget) << "step " << step << ": " << FaultKindName(*a.Fault);
      }
    }
  }
  if (p.plays) {
    // Labels given in the answer replace the robots' (the binary form's padded with zero bytes here).
    const std::string label(world.Block.Label(1), 3);
    EXPECT_EQ(label, std::string(p.name) == "binary" ? "bin" : "txt");
  }
  EXPECT_EQ(agent.Stopped(), !p.plays);
  TeamFaults faults;
  agent.Finish(faults, 6);
  EXPECT_EQ(faults.Total(), 0);
  close(log);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramTeam,
    ::testing::Values(
        Program{"binary", Binary, true, {}},
        Program{"text", TextProgram(TextAnswer), true, {}},
        Program{"garbage", "print('Hello! I play football.', flush=True)\nimport time\ntime.sleep(9)\n", false,
                FaultKind::Malformed},
        Program{"silence", TextProgram("    time.sleep(9)\n"), false, FaultKind::TimeLimit},
        Program{"no_hello", "import time\ntime.sleep(9)\n", false, FaultKind::TimeLimit},
        Program{"early_exit", TextProgram("    sys.exit(0)\n"), false, FaultKind::HostDied},
        Program{"crash_at_start", "import os\nos.abort()\n", false, FaultKind::HostDied},
        Program{"flood", TextProgram("    while True: sys.stdout.write('x' * 4096)\n"), false, FaultKind::Flood},
        Program{"wrong_tick", TextProgram("    print('tick %d' % (tick + 1))\n" + TextAnswer.substr(TextAnswer.find("    for"))),
                false, FaultKind::WrongTick},
        Program{"other_version", TextProgram(TextAnswer, "vfoot-agent 2 text"), false, {}, true}));

}  // namespace
}  // namespace vfoot::stdio
