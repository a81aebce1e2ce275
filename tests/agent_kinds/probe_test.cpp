// vfoot-agent-host --probe on an agent of each form: what it is, whether it
// can play, and why not, without trusting it.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "run_program.h"

namespace vfoot {
namespace {

using namespace vfoot::testing;
using nlohmann::json;

struct Probed {
  const char* name;
  const char* file;    // written into a scratch folder ("" none)
  const char* source;
  const char* agent;   // what is probed; FOLDER stands for the scratch folder
  const char* kind;
  bool loadable;
  // Compared as a suffix, so the host may put its own words before it.
  const char* error;   // its end (FOLDER as above)
};

void PrintTo(const Probed& p, std::ostream* os) { *os << p.name; }

// Replaces each FOLDER, searching again from the start after every change, so `folder` must not
// contain that word itself or the loop would never end.
std::string Replaced(std::string text, const std::string& folder) {
  for (auto at = text.find("FOLDER"); at != std::string::npos; at = text.find("FOLDER")) text.replace(at, 6, folder);
  return text;
}

class ProbedAgent : public ::testing::TestWithParam<Probed> {};

TEST_P(ProbedAgent, SaysItsKindAndWhetherItCanPlay) {
  const Probed& p = GetParam();
  const ScratchFolder folder;
  // The "program" row writes nothing, because it probes an example that is already built.
  if (*p.file != '\0') folder.Write(p.file, p.source);
  const std::string agent = Replaced(p.agent, folder.path().string());
  // The quotes keep an agent such as "py=PATH FOLDER/bot.py", which has a space in it, as one
  // argument.
  const ProgramResult r = RunProgram(folder.path(), VFOOT_AGENT_HOST " --probe '" + agent + "' --call-limit 2000");
  // An agent that cannot play still gives status 0; the verdict is in the JSON.
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["library"], agent);
  EXPECT_EQ(j["kind"], p.kind);
  EXPECT_EQ(j["loadable"], p.loadable) << j.dump();
  EXPECT_EQ(j["team1"], p.loadable);
  EXPECT_EQ(j["team2"], p.loadable);
  // The conversion throws unless "error" is a string, so the host must give one even for a
  // loadable agent.
  const std::string error = j["error"];
  EXPECT_TRUE(error.ends_with(Replaced(p.error, folder.path().string()))) << error;
}

// The rows below keep only c_str() pointers into this string, so it must be defined before them
// and outlive the tests.
const std::string Python = "py=" VFOOT_PYTHON " FOLDER/bot.py";

// In the bot.py rows, flush=True sends the line at once instead of leaving it buffered, and
// input() then keeps the program alive. So "program_garbage" fails for what it said, and
// "program_exits" for ending without a word.
INSTANTIATE_TEST_SUITE_P(
    Forms, ProbedAgent,
    ::testing::Values(
        Probed{"python", "agent.py", "def act(view, robot):\n    return 0, 0\n", "FOLDER/agent.py", "python", true, ""},
        Probed{"python_folder", "team/agent.py", "def act(view, robot):\n    return 0, 0\n", "FOLDER/team", "python",
               true, ""},
        Probed{"python_syntax_error", "agent.py", "def act(view, robot)\n", "FOLDER/agent.py", "python", false,
               "FOLDER/agent.py:1: SyntaxError: expected ':'"},
        Probed{"program", "", "", VFOOT_STDIO_EXAMPLE, "program", true, ""},
        Probed{"interpreter", "bot.py", "print('vfoot-agent 1 text', flush=True)\ninput()\n", Python.c_str(),
               "program", true, ""},
        Probed{"program_garbage", "bot.py", "print('hello there', flush=True)\ninput()\n", Python.c_str(), "program",
               false, "it began with something else than the agent protocol's hello"},
        Probed{"program_exits", "bot.py", "pass\n", Python.c_str(), "program", false, "it ended before its hello"}));

}  // namespace
}  // namespace vfoot
