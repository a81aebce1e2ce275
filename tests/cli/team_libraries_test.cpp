// The runner plays library files named on its command line instead of the
// match folder's Team1/Team2 libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::ProgramResult;
using vfoot::testing::RunProgram;

const std::string Runner = VFOOT_RUNNER;
const fs::path MatchDir = VFOOT_MATCH_DIR;

// A folder with the default configuration files and no agent libraries.
class FolderWithoutAgents : public ::testing::Test {
 protected:
  FolderWithoutAgents() { scratch.CopyFrom(MatchDir); }
  testing::ScratchFolder scratch;
  const fs::path& dir = scratch.path();
};

// The whole output is compared, hash included. The lines naming the agents agree as well, because
// the paths given are the full paths of the match folder's own libraries.
TEST_F(FolderWithoutAgents, GivenLibrariesPlayAsTheFolderOnesWould) {
  const std::string ticks = " --seed 4 --ticks 3000 --hash";
  const ProgramResult folder = RunProgram(MatchDir, Runner + ticks);
  const std::string team1 = (MatchDir / "Team1.dll").string(), team2 = (MatchDir / "Team2.dll").string();
  const ProgramResult given = RunProgram(dir, Runner + ticks + " --team1 " + team1 + " --team2 " + team2);
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.err, "");
  EXPECT_EQ(given.out, folder.out);
}

// Each side looks up its own entry point, so one file can serve one team and fail the other.
TEST_F(FolderWithoutAgents, OneFileForBothSidesNeedsBothEntryPoints) {
  // The example library exports both entry points; the flushing test agent
  // only Team1_Agent.
  const std::string both = (MatchDir / "Team1.dll").string();
  const ProgramResult r = RunProgram(dir, Runner + " --ticks 10 --team1 " + both + " --team2 " + both);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string one = (fs::path(VFOOT_AGENT_FOLDERS) / "flushing" / "Team1.dll").string();
  const ProgramResult s = RunProgram(dir, Runner + " --ticks 10 --team1 " + one + " --team2 " + one);
  // A team without an agent is reported but does not stop the match, so the status stays 0.
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.err.find("team 1 has no agent"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("team 2 has no agent"), std::string::npos) << s.err;
  // The message names the entry point that was not found, which tells this apart from a library
  // that is absent.
  EXPECT_NE(s.err.find("Team2_Agent"), std::string::npos) << s.err;
}

// Relative names are resolved against the folder the runner is started in, here the scratch
// folder.
TEST_F(FolderWithoutAgents, RelativeLibraryPathsAreShownInFull) {
  fs::create_directories(dir / "lib");
  fs::copy_file(MatchDir / "Team1.dll", dir / "lib" / "mine.dll");
  const std::string full = (dir / "lib" / "mine.dll").string();
  // Two spellings of the same file; both have to come out as the one full path, without the "./".
  const std::string given = " --ticks 3 --team1 lib/mine.dll --team2 ./lib/mine.dll";
  const ProgramResult text = RunProgram(dir, Runner + given);
  ASSERT_EQ(text.status, 0) << text.err;
  // The newlines at both ends make the two lines match whole, directly one after the other.
  EXPECT_NE(text.out.find("\nteam 1 agent " + full + "\nteam 2 agent " + full + "\n"), std::string::npos) << text.out;
  const ProgramResult json = RunProgram(dir, Runner + given + " --json --in-process");
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json result = nlohmann::json::parse(json.out);
  for (const auto& team : result["teams"]) EXPECT_EQ(team["library"], full);
}

TEST_F(FolderWithoutAgents, AFolderOrAFifoIsNoLibrary) {
  fs::create_directories(dir / "folder.dll");
  ASSERT_EQ(::mkfifo((dir / "fifo.dll").c_str(), 0600), 0);
  // No one writes to the FIFO, so a runner that opened it for reading would wait here and the test
  // would hang.
  const ProgramResult r = RunProgram(dir, Runner + " --ticks 10 --team1 folder.dll --team2 fifo.dll");
  // A file of the wrong kind costs the team its agent, not the match; an empty name, by contrast,
  // is refused as bad usage.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("folder.dll is a directory"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("fifo.dll is a FIFO"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vfoot
