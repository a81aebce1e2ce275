// vfoot-replay and the runner's recording options, run as programs on the
// fixture recording.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "fixture_match.h"
#include "record/recording.h"
#include "record/sha256.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::FixtureMatch;
using vfoot::testing::InFixture;
using vfoot::testing::ProgramResult;
using vfoot::testing::RunProgram;

// In process: a sandboxed call's wall-clock limit could change a match on a
// busy machine, and these tests compare matches.
const std::string Runner = std::string(VFOOT_RUNNER) + " --in-process";
const std::string Replayer = VFOOT_REPLAY;


std::string StateHashLine(const std::string& out) {
  std::smatch m;
  return std::regex_search(out, m, std::regex("state hash [0-9a-f]{16}")) ? m.str() : "no state hash in: " + out;
}

TEST(ReplayProgram, VerifiesTheFixture) {
  const ProgramResult r = InFixture(Replayer + " fixture.vfr --verify");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "fixture.vfr: identical: 1300 ticks, 14 keyframes, final score " +
                       std::regex_replace(FixtureMatch::Get().RunnerOutput(),
                                          std::regex(R"([\s\S]*final score (\d+:\d+)[\s\S]*)"), "$1") +
                       "\n");
}

TEST(ReplayProgram, ExportsTicksAsJsonAndCsv) {
  const ProgramResult json = InFixture(Replayer + " fixture.vfr --json --from 470 --to 480");
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["seed"], vfoot::testing::FixtureSeed);
  EXPECT_EQ(j["ticks"], vfoot::testing::FixtureTicks);
  EXPECT_EQ(j["libraries"][1]["name"], "Team2.dll");
  ASSERT_FALSE(j["goals"].empty());
  ASSERT_EQ(j["frames"].size(), 11u);
  EXPECT_EQ(j["frames"][0]["tick"], 470);
  EXPECT_EQ(j["frames"][10]["bodies"].size(), 11u);
  for (const char* key : {"x", "y", "vx", "vy", "heading", "label"}) {
    EXPECT_TRUE(j["frames"][3]["bodies"][4].contains(key)) << key;
  }

  const ProgramResult csv = InFixture(Replayer + " fixture.vfr --csv --to 9");
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header, "tick,half,clock,right,left,goal,body,x,y,vx,vy,heading,label");
  int rows = 0;
  for (std::string line; std::getline(lines, line);) ++rows;
  EXPECT_EQ(rows, 10 * 11);
}

TEST(ReplayProgram, ADamagedFileFailsTheCheckByName) {
  const std::string whole = vfoot::testing::Slurp(FixtureMatch::Get().Recording());
  std::string bytes = whole;
  bytes[bytes.size() / 2] ^= 0x10;
  std::ofstream(FixtureMatch::Get().Dir() / "flipped.vfr", std::ios::binary) << bytes;
  const ProgramResult r = InFixture(Replayer + " flipped.vfr --verify");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("flipped.vfr: ", 0), 0u) << r.err;
  fs::remove(FixtureMatch::Get().Dir() / "flipped.vfr");
}

TEST(RecordProgram, NamesAndHashesTheLibrariesThatPlay) {
  const fs::path dir = FixtureMatch::Get().Dir();
  fs::copy_file(dir / "Team1.dll", dir / "other.so", fs::copy_options::overwrite_existing);
  const ProgramResult r = InFixture(Runner + " --ticks 20 --team2 other.so --record chosen.vfr");
  ASSERT_EQ(r.status, 0) << r.err;
  const record::Recording recording = record::ReadRecording(dir / "chosen.vfr");
  EXPECT_EQ(recording.Libraries[0].Name, "Team1.dll");
  EXPECT_EQ(recording.Libraries[1].Name, "other.so");
  EXPECT_EQ(recording.Libraries[1].Sha256, record::FileSha256(dir / "other.so"));
  fs::remove(dir / "chosen.vfr");
  fs::remove(dir / "other.so");
}

// Playing on from tick T with the same stateless agents replays the rest of
// the recording exactly, whichever team keeps its recorded commands.
TEST(PlayOn, FromAnyTickReproducesTheRestOfTheRecording) {
  const std::string expected = StateHashLine(FixtureMatch::Get().RunnerOutput());
  const struct {
    int64_t At;
    const char* Extra;
  } cases[] = {{0, ""}, {476, ""}, {600, " --keep-team 1"}, {1201, " --keep-team 2"}, {1241, ""}};
  for (const auto& c : cases) {
    const ProgramResult r = InFixture(Runner + " --from fixture.vfr --at " + std::to_string(c.At) + " --ticks " +
                                      std::to_string(vfoot::testing::FixtureTicks - c.At) + " --hash" + c.Extra);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(StateHashLine(r.out), expected) << "at " << c.At << c.Extra;
  }
}

TEST(PlayOn, ARecordingOfAPlayOnIsAWholeMatchAgain) {
  const ProgramResult r = InFixture(Runner + " --from fixture.vfr --at 650 --ticks 650 --hash --record playon.vfr");
  ASSERT_EQ(r.status, 0) << r.err;
  const ProgramResult check = InFixture(Replayer + " playon.vfr --verify");
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("identical: 1300 ticks"), std::string::npos) << check.out;
  fs::remove(FixtureMatch::Get().Dir() / "playon.vfr");
}

TEST(PlayOn, RefusesATickBeyondTheRecordingAnUnwritableFileAndOptionsAlone) {
  const ProgramResult beyond = InFixture(Runner + " --from fixture.vfr --at 1301");
  EXPECT_EQ(beyond.status, 1);
  EXPECT_EQ(beyond.err, "vfoot-match: fixture.vfr: tick 1301 is beyond the recording, which ends at tick 1300\n");
  const ProgramResult unwritable = InFixture(Runner + " --ticks 5 --record /nonexistent-folder/x.vfr");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("vfoot-match: /nonexistent-folder/x.vfr: cannot create the recording"),
            std::string::npos)
      << unwritable.err;
  for (const char* alone : {" --at 5", " --from fixture.vfr", " --keep-team 1", " --from fixture.vfr --at 5 --keep-team 3"}) {
    EXPECT_EQ(InFixture(Runner + alone).status, 2) << alone;
  }
}

}  // namespace
}  // namespace vfoot
