// The runner's sandbox end to end: the same match as in-process, the fault
// report, the agents' log, and a missing host program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The default match with nine robots a side: more labels change in a
// team's calls than travel in the request itself.
void WriteNineASide(const fs::path& dir) {
  std::string arg = Slurp(MatchDir / "arg.cfg");
  for (int team = 1; team <= 2; ++team) {
    const std::string line = "Robots in team " + std::to_string(team);
    const auto at = arg.find('(', arg.find(line));
    arg.replace(at, arg.find(')', at) - at + 1, "(9)");
    std::string robots = "Team " + std::to_string(team) + "\n";
    for (int k = 1; k <= 9; ++k) {
      const int x = (team == 1 ? -1 : 1) * (30 + 35 * k), y = 20 + 40 * k;
      robots += "Robot " + std::to_string(k) + " 7 10 " + std::to_string(x) + " " + std::to_string(y) +
                (team == 1 ? " 0" : " PI") + " 2000 " + std::to_string(k) + "\n";
    }
    std::ofstream(dir / ("TEAM" + std::to_string(team) + ".cfg")) << robots;
  }
  std::ofstream(dir / "arg.cfg") << arg;
}

TEST(SandboxedMatch, IsTheInProcessMatchBitForBit) {
  ScratchFolder nine;
  WriteNineASide(nine.path());
  const std::string labels = " --team1 " VFOOT_LABEL_READER " --team2 " VFOOT_LABEL_READER;
  const struct {
    fs::path folder;
    std::string args;
  } cases[] = {
      {MatchDir, "--seed 9"},                                         // a whole default match
      {MatchDir, "--seed 2 --ticks 4000 --hand 3 --target 100,200"},  // hand steering from the kept block
      {MatchDir, "--seed 5 --ticks 2000 --hand 2 --target 0,0 --team1 " VFOOT_FAULTY_AGENT},  // contained faults
      {MatchDir, "--seed 6 --ticks 3000 --sandbox-spin 0"},           // both sides sleep on every wait
      // Every answer hangs on every label: each team's calls see the
      // labels the other's wrote, spinning and sleeping, and with more of
      // them than fit in a request.
      {MatchDir, "--seed 4 --ticks 3000" + labels},
      {MatchDir, "--seed 4 --ticks 1000 --sandbox-spin 0" + labels},
      {nine.path(), "--seed 8 --ticks 2000 --hand 12 --target 50,50" + labels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string() + " " + c.args);
    // A limit no loaded machine reaches: the comparison must not hang on timing.
    const ProgramResult sandboxed = RunProgram(c.folder, Runner + " --json --hash --call-limit 600000 " + c.args);
    const ProgramResult inProcess = RunProgram(c.folder, Runner + " --json --hash --in-process " + c.args);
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
