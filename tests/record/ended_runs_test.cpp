// Runs that end before their match does: a runner killed by a signal (an
// in-process agent that aborts or is killed) leaves a recording of all but
// the last second of play, and one stopped by Ctrl-C or SIGTERM says how far
// it got, finishes its recording there and exits with 130; so does a replay
// stopped while it exports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "fixture_match.h"
#include "record/format.h"
#include "record/replay.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::FixtureMatch;
using vfoot::testing::InFixture;
using vfoot::testing::ProgramResult;

const std::string Ending = std::string(VFOOT_AGENT_FOLDERS) + "/ending/Team1.dll";

// The runner in the fixture's folder with the ending agent as team 1,
// ended at tick `at` as `by` says, recording into `file`.
ProgramResult RunEndedAt(int64_t at, const std::string& by, const std::string& file, const std::string& more = "") {
  return InFixture("VFOOT_TEST_END_AT=" + std::to_string(at) + " VFOOT_TEST_END_BY=" + by + " " VFOOT_RUNNER +
                   " --in-process --seed 3 --team1 " + Ending + " --record " + file + more);
}

// The writing process outlives a killed runner for a moment.
void AwaitFile(const fs::path& file) {
  for (int wait = 0; wait < 1000 && !fs::exists(file); ++wait) ::usleep(10000);
}

TEST(KilledRunner, LeavesARecordingThatVerifiesToWithinASecondOfItsEnd) {
  for (const int64_t at : {100, 1000}) {
    for (const char* by : {"abort", "kill"}) {
      SCOPED_TRACE(std::to_string(at) + " " + by);
      const fs::path file = FixtureMatch::Get().Dir() / "killed.vfr";
      const ProgramResult r = RunEndedAt(at, by, "killed.vfr");
      EXPECT_NE(r.status, 0);
      AwaitFile(file);
      record::Replay replay(file);
      // Ticks 1 .. at - 1 were played; the batch they end in was not handed over.
      EXPECT_GE(replay.LastTick(), at - record::BatchTicks);
      EXPECT_LT(replay.LastTick(), at);
      EXPECT_FALSE(replay.Data().Complete);
      const record::VerifyResult check = replay.Verify();
      EXPECT_EQ(check.FirstDifference, -1) << check.Message;
      EXPECT_EQ(check.TicksChecked, replay.LastTick());
      fs::remove(file);
    }
  }
}

TEST(InterruptedRunner, SaysHowFarItGotAndFinishesItsRecording) {
  const fs::path file = FixtureMatch::Get().Dir() / "stopped.vfr";
  const ProgramResult text = RunEndedAt(500, "interrupt", "stopped.vfr");
  EXPECT_EQ(text.status, 130) << text.err;
  // The signal comes during tick 500, which is played to its end.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text.out, m, std::regex(R"(\ninterrupted at tick 500, score (\d+:\d+)\n)"))) << text.out;
  EXPECT_EQ(text.out.find("final score"), std::string::npos);
  record::Replay replay(file);
  EXPECT_TRUE(replay.Data().Complete);
  EXPECT_EQ(replay.LastTick(), 500);
  EXPECT_TRUE(replay.Verify().Identical) << replay.Verify().Message;
  EXPECT_EQ(std::to_string(replay.Current().State.GoalsRight) + ":" + std::to_string(replay.Current().State.GoalsLeft),
            m[1].str());

  // SIGTERM as `timeout` sends it, twice at once, is one request too.
  const ProgramResult json = RunEndedAt(700, "terminate", "stopped.vfr", " --json");
  EXPECT_EQ(json.status, 130);
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["interrupted"], true);
  EXPECT_EQ(j["ticks"], 700);
  EXPECT_EQ(record::Replay(file).LastTick(), 700);
  fs::remove(file);
}

// A replay stopped while it exports closes what it wrote: the JSON parses,
// says so and ends at the tick the line names. The export is held up by a
// pipe that is read only a while after the signal came.
TEST(InterruptedReplay, EndsItsExportWhereItIs) {
  const ProgramResult r = InFixture("{ (timeout --foreground --preserve-status -s INT 0.3 " VFOOT_REPLAY
                                    " fixture.vfr --json; echo $? >status) | (sleep 1; cat); }");
  EXPECT_EQ(vfoot::testing::Slurp(FixtureMatch::Get().Dir() / "status"), "130\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.err, m, std::regex(R"(vfoot-replay: interrupted at tick (\d+), score \d+:\d+\n)")))
      << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["interrupted"], true);
  ASSERT_FALSE(j["frames"].empty());
  EXPECT_EQ(j["frames"].back()["tick"], std::stoll(m[1].str()));
  EXPECT_LT(j["frames"].size(), vfoot::testing::FixtureTicks + 1);
  fs::remove(FixtureMatch::Get().Dir() / "status");
}

}  // namespace
}  // namespace vfoot
