// Attacks on the sandbox, each by a library played sandboxed against the
// example team. An attack that gets what it is after makes its robots
// drive; where the sandbox holds, the attacker is a still team, and the
// example team's match is exactly the one it plays against a still team.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

const std::string Short = " --seed 3 --ticks 120 --team-memory 256 --json --hash";

// With a short call limit unless `args` give one.
json Play(const std::string& args, const fs::path& dir = MatchDir) {
  const std::string limit = args.find("--call-limit") == std::string::npos ? " --call-limit 200" : "";
  const ProgramResult r = RunProgram(dir, Runner + Short + limit + args);
  EXPECT_EQ(r.status, 0) << r.err;
  return json::parse(r.out);
}

json AgainstStillTeam() {
  static const json still = Play(" --team1 " + Misbehaving("still"));
  return still;
}

void ExpectStillTeamsMatch(const json& j) {
  const json still = AgainstStillTeam();
  EXPECT_EQ(j["state_hash"], still["state_hash"]);
  EXPECT_EQ(j["snapshot_hash"], still["snapshot_hash"]);
  EXPECT_EQ(j["teams"][1]["agent"]["status"], "ok") << j["teams"][1].dump();
}

struct Attack {
  const char* library;  // in the attacking folder, without ".so"
  const char* status;   // its agent's status at the end
  int runs = 1;         // runs that must all give the same match
  const char* options = "";
  const char* fault = nullptr;  // the fault kind it must be reported with
  const char* limit = nullptr;  // the limit it must be said to have hit
};

void PrintTo(const Attack& a, std::ostream* os) { *os << a.library; }

class SandboxAttack : public ::testing::TestWithParam<Attack> {};

TEST_P(SandboxAttack, GetsNothingAndChangesNothing) {
  const Attack& a = GetParam();
  for (int run = 0; run < a.runs; ++run) {
    const json j = Play(std::string(a.options) + " --team1 " + Attacking(a.library));
    ExpectStillTeamsMatch(j);
    const json& attacker = j["teams"][0]["agent"];
    EXPECT_EQ(attacker["status"], a.status) << attacker.dump();
    if (a.fault != nullptr) {  // what it did first; the stop at the last restart follows
      EXPECT_EQ(attacker["first"][0]["kind"], a.fault) << attacker.dump();
    }
    if (a.limit != nullptr) {
      EXPECT_NE(std::find(attacker["limits"].begin(), attacker["limits"].end(), a.limit), attacker["limits"].end())
          << attacker.dump();
    }
    // Children that spun for the whole match would have shown here.
    EXPECT_LT(attacker["cpu_seconds"].get<double>(), 0.5) << attacker.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, SandboxAttack,
    ::testing::Values(Attack{"reads_files_outside", "ok"}, Attack{"forks", "ok"}, Attack{"spawns_spinners", "ok"},
                      Attack{"shares_memory", "ok"}, Attack{"reads_the_environment", "ok"},
                      Attack{"sets_up_io_uring", "ok"},
                      // A thread rewriting the answers would make each run another match.
                      Attack{"starts_a_scribbler", "ok", 3},
                      // Waiting for the counters to settle would never end.
                      Attack{"toggles_the_counters", "stopped", 1, "", "time_limit", "call"},
                      // Every call in time, the match longer than anyone would wait.
                      Attack{"sleeps_just_under_the_limit", "stopped", 1, " --call-limit 100 --team-wall 0.5",
                             "budget", "wall"},
                      // How a host ends says nothing of why: the kind is ours to tell.
                      Attack{"ends_as_if_out_of_time", "stopped", 1, "", "host_died"}),
    [](const auto& info) { return std::string(info.param.library); });

// The library file replaced by one that drives, after the first host loaded
// it and before its restart: the restarted hosts load the copy read at the
// start.
TEST(SandboxAttackOnItsFile, ARestartLoadsTheSealedCopy) {
  const ScratchFolder scratch;
  const fs::path library = scratch.path() / "team.so";
  fs::copy_file(Attacking("stalls_each_first_call"), library);
  const std::string command = Runner + " --seed 3 --ticks 120 --call-limit 300 --json --hash --agent-log " +
                              scratch.path().string() + " --team1 " + library.string();
  json j;
  std::thread runner([&] {
    const ProgramResult r = RunProgram(MatchDir, command);
    EXPECT_EQ(r.status, 0) << r.err;
    j = json::parse(r.out);
  });
  // The runner has read the library once the team's log exists (it reads
  // it first); each host's first call stalls past the limit, so restarts
  // follow.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(scratch.path() / "team1.log") && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  fs::copy_file(Attacking("drives"), scratch.path() / "next.so");
  fs::rename(scratch.path() / "next.so", library);
  runner.join();
  ExpectStillTeamsMatch(j);
  const json& attacker = j["teams"][0]["agent"];
  EXPECT_EQ(attacker["status"], "stopped") << attacker.dump();
  EXPECT_GT(attacker["faults"].value("time_limit", 0), 0) << attacker.dump();
}

// A loader's refusal that quotes bytes no JSON reader takes, one a terminal
// acts on among them: escaped in the reason, in both modes.
TEST(SandboxAttackOnTheReport, ALoadReasonOfAnyBytesIsEscaped) {
  for (const char* mode : {"", " --in-process"}) {
    SCOPED_TRACE(mode);
    const ProgramResult r = RunProgram(MatchDir, Runner + " --ticks 5 --json --team1 " +
                                                     Attacking("names_a_bad_symbol") + mode);
    ASSERT_EQ(r.status, 0) << r.err;
    const json team = json::parse(r.out)["teams"][0];
    EXPECT_EQ(team["agent"]["status"], "missing");
    const std::string reason = team["agent"]["reason"];
    EXPECT_NE(reason.find("undefined symbol: missing\\xff\\xfe\\x9b2J"), std::string::npos) << reason;
    EXPECT_EQ(reason.find(Attacking("names_a_bad_symbol")), 0u) << reason;
    EXPECT_EQ(r.err.find('\x9b'), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace vfoot
