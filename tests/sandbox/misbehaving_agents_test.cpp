// Agents that misbehave, each played sandboxed against the example team:
// the match finishes, the fault is reported with its kind, and the example
// team's match is exactly the one it plays against a still team.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sandbox_programs.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

// Short matches with a short call limit keep the hanging cases quick.
const std::string Short = " --seed 3 --ticks 120 --call-limit 200 --team-memory 64 --json --hash";

json Play(const std::string& args) {
  const ProgramResult r = RunProgram(MatchDir, Runner + Short + args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("99:0"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("99:0"), std::string::npos) << r.err;
  return json::parse(r.out);
}

json AgainstStillTeam() {
  static const json still = Play(" --team1 " + Misbehaving("still"));
  return still;
}

struct Misbehaviour {
  const char* library;  // in the misbehaving folder, without ".so"
  const char* kind;     // the fault kind it must be reported with
  const char* status;   // its agent's status at the end
  const char* options = "";
};

void PrintTo(const Misbehaviour& m, std::ostream* os) { *os << m.library; }

class MisbehavingAgent : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(MisbehavingAgent, HarmsOnlyItsOwnTeamAndIsReported) {
  const Misbehaviour& m = GetParam();
  const json still = AgainstStillTeam();
  const json j = Play(std::string(m.options) + " --team1 " + Misbehaving(m.library));

  // The example team's match is the one against the still team: every body,
  // the clock and the score.
  EXPECT_EQ(j["ticks"], 120);
  EXPECT_EQ(j["state_hash"], still["state_hash"]);
  EXPECT_EQ(j["snapshot_hash"], still["snapshot_hash"]);
  EXPECT_EQ(j["score"], still["score"]);
  EXPECT_EQ(j["goals"].size(), j["score"]["right"].get<size_t>() + j["score"]["left"].get<size_t>());

  const json& attacker = j["teams"][0]["agent"];
  EXPECT_EQ(attacker["status"], m.status) << attacker.dump();
  EXPECT_GT(attacker["faults"].value(m.kind, 0), 0) << attacker.dump();
  bool firstNoted = false;
  for (const json& first : attacker["first"]) firstNoted |= first["kind"] == m.kind;
  EXPECT_TRUE(firstNoted) << attacker.dump();
  EXPECT_EQ(j["teams"][1]["agent"]["status"], "ok") << j["teams"][1].dump();
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, MisbehavingAgent,
    ::testing::Values(Misbehaviour{"hangs", "time_limit", "stopped"},
                      Misbehaviour{"sleeps", "time_limit", "stopped"},
                      Misbehaviour{"exits", "host_died", "stopped"},
                      Misbehaviour{"aborts", "host_died", "stopped"},
                      Misbehaviour{"raises", "host_died", "stopped"},
                      Misbehaviour{"faults_in_constructor", "host_died", "stopped"},
                      // Loading gets the call limit as a call does.
                      Misbehaviour{"hangs_in_constructor", "time_limit", "stopped"},
                      Misbehaviour{"faults_in_destructor", "host_died", "faulted"},
                      Misbehaviour{"keeps_writing_from_a_thread", "host_died", "stopped"},
                      Misbehaviour{"exhausts_memory", "processor_fault", "faulted"},
                      Misbehaviour{"scans_its_memory", "processor_fault", "faulted"},
                      Misbehaviour{"opens_files", "host_died", "stopped"},
                      Misbehaviour{"opens_sockets", "host_died", "stopped"},
                      Misbehaviour{"forks", "host_died", "stopped"},
                      Misbehaviour{"prints_fake_results", "host_died", "stopped"},
                      Misbehaviour{"burns_processor_time", "budget", "stopped", " --team-cpu 0.25"}),
    [](const auto& info) { return std::string(info.param.library); });

}  // namespace
}  // namespace vfoot
