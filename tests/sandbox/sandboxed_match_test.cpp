// The runner's sandbox end to end: the same match as in-process, the fault
// report, the agents' log, and a missing host program.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

// The result without what differs run by run (time).
json Result(const std::string& out) {
  json j = json::parse(out);
  j.erase("wall_seconds");
  for (json& team : j["teams"]) team["agent"].erase("cpu_seconds");
  return j;
}

class Scratch : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path& dir = scratch.path();
};

TEST(SandboxedMatch, IsTheInProcessMatchBitForBit) {
  const std::string cases[] = {
      "--seed 9",                                         // a whole default match
      "--seed 2 --ticks 4000 --hand 3 --target 100,200",  // hand steering from the kept block
      "--seed 5 --ticks 2000 --hand 2 --target 0,0 --team1 " VFOOT_FAULTY_AGENT,  // contained faults
      "--seed 6 --ticks 3000 --sandbox-spin 0",           // both sides sleep on every wait
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    // A limit no loaded machine reaches: the comparison must not hang on timing.
    const ProgramResult sandboxed = RunProgram(MatchDir, Runner + " --json --hash --call-limit 600000 " + args);
    const ProgramResult inProcess = RunProgram(MatchDir, Runner + " --json --hash --in-process " + args);
    ASSERT_EQ(sandboxed.status, 0) << sandboxed.err;
    ASSERT_EQ(inProcess.status, 0) << inProcess.err;
    EXPECT_EQ(sandboxed.err, inProcess.err);
    EXPECT_EQ(Result(sandboxed.out), Result(inProcess.out));
  }
}

TEST(SandboxedMatch, ContainedFaultsAreReportedInProcessToo) {
  const ProgramResult r =
      RunProgram(MatchDir, Runner + " --json --ticks 10 --in-process --team1 " VFOOT_FAULTY_AGENT);
  ASSERT_EQ(r.status, 0) << r.err;
  const json agent = json::parse(r.out)["teams"][0]["agent"];
  EXPECT_EQ(agent["status"], "faulted");
  // Robots 1 to 5: throws, writes through null, NaN turn, infinite accel, divides by zero.
  EXPECT_EQ(agent["faults"], json({{"exception", 10}, {"processor_fault", 20}, {"non_finite", 20}}));
  EXPECT_EQ(agent["first"][1], json({{"kind", "processor_fault"}, {"tick", 1}, {"robot", 2}}));
}

TEST(SandboxedMatch, TextOutputEndsWithALinePerFaultyTeam) {
  const ProgramResult r = RunProgram(MatchDir, Runner + " --ticks 50 --team1 " + Misbehaving("exits"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::regex ending(
      "final score 0:0\nteam 1 agent stopped: host_died 4 \\(first at tick 1, robot 1\\), "
      "budget 246 \\(first at tick 1, robot 5\\)\n$");
  EXPECT_TRUE(std::regex_search(r.out, ending)) << r.out;
}

TEST_F(Scratch, AgentLogKeepsWhatAgentsPrintUpToItsLimit) {
  const std::string log = " --agent-log " + dir.string();
  const ProgramResult fake =
      RunProgram(MatchDir, Runner + " --ticks 20" + log + " --team1 " + Misbehaving("prints_fake_results"));
  ASSERT_EQ(fake.status, 0) << fake.err;
  EXPECT_EQ(fake.out.find("99:0"), std::string::npos);
  const std::string team1 = Slurp(dir / "team1.log");
  EXPECT_NE(team1.find("final score 99:0"), std::string::npos) << team1;
  EXPECT_NE(team1.find("vfoot: the agent host ended during a call"), std::string::npos) << team1;

  // 200 lines a call, 60 calls a tick: far past the limit, which costs the
  // agent its words, not its calls.
  const ProgramResult chatty = RunProgram(
      MatchDir, Runner + " --ticks 200 --json" + log + " --team2 " + Misbehaving("chatters"));
  ASSERT_EQ(chatty.status, 0) << chatty.err;
  EXPECT_EQ(json::parse(chatty.out)["teams"][1]["agent"]["status"], "ok");
  EXPECT_EQ(fs::file_size(dir / "team2.log"), std::uintmax_t{1} << 20);
}

TEST_F(Scratch, WithoutTheHostProgramTheRunnerEndsWithOne) {
  fs::copy_file(Runner, dir / "vfoot-match");
  const std::string runner = (dir / "vfoot-match").string();
  const ProgramResult r = RunProgram(MatchDir, runner + " --ticks 10");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("vfoot-agent-host is missing or not executable"), std::string::npos) << r.err;
  EXPECT_EQ(RunProgram(MatchDir, runner + " --ticks 10 --in-process").status, 0);
}

}  // namespace
}  // namespace vfoot
