// What the agents print never reaches the runner's standard output:
// sandboxed it goes to their logs or nowhere, in-process to standard error
// or one shared log; a log that cannot be written is named once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

class AgentOutput : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path& dir = scratch.path();
};

// Team 1 prints as its library loads, team 2 on every call.
const std::string Printing =
    " --in-process --seed 3 --ticks 2 --team1 " + Misbehaving("reports_its_place") + " --team2 " + Misbehaving("chatters");

TEST_F(AgentOutput, InProcessItIsSetApartFromTheResult) {
  struct Case {
    const char* options;
    bool json;
    bool log;
  };
  for (const Case& c : {Case{" --json", true, false}, Case{"", false, false}, Case{" --json", true, true}}) {
    SCOPED_TRACE(std::string(c.options) + (c.log ? " --agent-log" : ""));
    const std::string log = c.log ? " --agent-log " + dir.string() : "";
    const ProgramResult r = RunProgram(MatchDir, Runner + Printing + c.options + log);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("says"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("pid "), std::string::npos) << r.out;
    if (c.json) {
      EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
      EXPECT_EQ(json::parse(r.out)["seed"], 3);
    } else {
      const auto lines = Lines(r.out);
      ASSERT_EQ(lines.size(), 4u) << r.out;
      EXPECT_EQ(lines[0], "seed 3");
      EXPECT_EQ(lines[1], "team 1 agent " + Misbehaving("reports_its_place"));
      EXPECT_EQ(lines[2], "team 2 agent " + Misbehaving("chatters"));
      EXPECT_EQ(lines[3], "final score 0:0");
    }
    // Both teams' words, those of loading too, in one place.
    const std::string words = c.log ? Slurp(dir / "agents.log") : r.err;
    EXPECT_NE(words.find(" says: "), std::string::npos);
    EXPECT_NE(words.find("pid "), std::string::npos);
    if (c.log) {
      EXPECT_EQ(r.err.find("says"), std::string::npos);
    }
  }
}

// Libraries unload as the process ends; one that crashes then still finds
// the result out.
TEST_F(AgentOutput, InProcessTheResultIsOutBeforeTheLibrariesUnload) {
  const ProgramResult r =
      RunProgram(MatchDir, Runner + " --in-process --ticks 5 --json --team1 " + Misbehaving("faults_in_destructor"));
  // The crash ends the runner: by the signal, or with a sanitizer's report
  // and status in a sanitizer build.
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(json::parse(r.out)["ticks"], 5) << r.out;
}

TEST_F(AgentOutput, ALogThatCannotBeWrittenIsNamedOnceAndTheMatchIsPlayed) {
  struct Case {
    const char* mode;
    const char* blocked;  // the log made a folder
    const char* fallback;
    const char* kept;  // a log still written, or nullptr
  };
  for (const Case& c : {Case{"", "team1.log", "what team 1's agent prints is discarded", "team2.log"},
                        Case{" --in-process", "agents.log", "what the agents print goes to standard error", nullptr}}) {
    SCOPED_TRACE(c.blocked);
    fs::remove_all(dir / "logs");
    fs::create_directories(dir / "logs" / c.blocked);
    // Given relative, named in full.
    const ProgramResult r =
        RunProgram(dir, Runner + " " + MatchDir.string() + " --ticks 5 --agent-log logs" + c.mode);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string message = "vfoot-match: cannot write the agent log " + (dir / "logs" / c.blocked).string() +
                                ": Is a directory; " + c.fallback + "\n";
    EXPECT_EQ(r.err, message);
    EXPECT_NE(r.out.find("final score"), std::string::npos) << r.out;
    if (c.kept != nullptr) {
      EXPECT_TRUE(fs::is_regular_file(dir / "logs" / c.kept));
    }
  }
}

}  // namespace
}  // namespace vfoot
