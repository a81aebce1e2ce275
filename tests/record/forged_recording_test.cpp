// What only the re-simulation can catch, and what only the record checksum
// can: a command forged with its record's checksum made to fit is found by
// every reader at its tick, and a byte changed under a checksum left as it
// was ends the file's trusted part at that record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fixture_match.h"
#include "record/recording.h"
#include "record/replay.h"
#include "rewritten_recording.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::FixtureMatch;
using vfoot::testing::InFixture;
using vfoot::testing::ProgramResult;
using vfoot::testing::RecordSpan;
using vfoot::testing::Slurp;

constexpr int64_t Forged = 500;

// The fixture with robot 3's turn at tick 500 changed a little, in a file
// `name` of the fixture's folder; `reseal` makes its record's checksum fit.
fs::path WithChangedTurn(const std::string& name, bool reseal) {
  const fs::path file = FixtureMatch::Get().Dir() / name;
  std::ofstream(file, std::ios::binary) << vfoot::testing::Rewritten(
      Slurp(FixtureMatch::Get().Recording()), [reseal](std::string& bytes, const std::vector<RecordSpan>& records) {
        const RecordSpan* batch = nullptr;
        const std::size_t at = vfoot::testing::TurnAt(bytes, records, Forged, 3, &batch);
        double turn = 0;
        std::memcpy(&turn, bytes.data() + at, 8);
        turn += 0.01;
        std::memcpy(bytes.data() + at, &turn, 8);
        if (reseal) vfoot::testing::Reseal(bytes, *batch);
      });
  return file;
}

TEST(ForgedCommand, WithAValidChecksumIsCaughtByEveryReader) {
  const fs::path file = WithChangedTurn("forged.vfr", true);
  // Every checksum fits: the file reads as whole.
  const record::Recording read = record::ReadRecording(file);
  ASSERT_TRUE(read.Complete);
  EXPECT_EQ(read.Damage, "");

  EXPECT_EQ(record::Replay(file).Verify().FirstDifference, Forged);
  // Seeking past it, or asking how far it goes, finds it too.
  EXPECT_EQ(record::Replay(file).Seek(Forged + 100).Tick, Forged - 1);
  record::Replay replay(file);
  EXPECT_EQ(replay.LastVerifiedTick(), Forged - 1);
  const std::string notice = file.string() + ": the recorded commands do not give the recorded state at tick 500; "
                             "replaying up to tick 499, the last verified tick";
  EXPECT_EQ(replay.Notice(), notice);
  EXPECT_EQ(record::Replay(file).StateDigests(Forged + 100).size(), static_cast<std::size_t>(Forged - 1));

  const std::string replayer = std::string(VFOOT_REPLAY) + " forged.vfr";
  const ProgramResult json = InFixture(replayer + " --json --from 490");
  EXPECT_EQ(json.err, "vfoot-replay: " + notice + "\n");
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["notice"], notice);
  EXPECT_EQ(j["last_tick"], Forged - 1);
  EXPECT_EQ(j["frames"].back()["tick"], Forged - 1);
  const ProgramResult csv = InFixture(replayer + " --csv --from 495");
  EXPECT_EQ(vfoot::testing::Lines(csv.out).back().substr(0, 4), "499,");
  ASSERT_EQ(InFixture(replayer + " --html forged.html").status, 0);
  EXPECT_NE(Slurp(FixtureMatch::Get().Dir() / "forged.html").find("\"shownTo\":499"), std::string::npos);
  const ProgramResult beyond = InFixture(std::string(VFOOT_RUNNER) + " --in-process --from forged.vfr --at 600");
  EXPECT_EQ(beyond.status, 1);
  EXPECT_NE(beyond.err.find("tick 600 is beyond the recording, which ends at tick 499"), std::string::npos)
      << beyond.err;
  fs::remove(file);
  fs::remove(FixtureMatch::Get().Dir() / "forged.html");
}

// Decoded as it is, the changed batch would give tick 500 other commands
// and nothing but the re-simulation would tell: the checksum stops the file
// before it, with every record before kept.
TEST(RecordChecksum, CatchesAByteChangedUnderIt) {
  const fs::path file = WithChangedTurn("flipped.vfr", false);
  const record::Recording read = record::ReadRecording(file);
  EXPECT_FALSE(read.Complete);
  EXPECT_NE(read.Damage.find("a record's checksum does not match"), std::string::npos) << read.Damage;
  EXPECT_EQ(read.Ticks, 480);  // the batches before the one of tick 500
  EXPECT_EQ(record::Replay(file).LastVerifiedTick(), 480);
  fs::remove(file);
}

}  // namespace
}  // namespace vfoot
