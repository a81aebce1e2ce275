/*
 * Loads a scratch copy of the default match through LoadMatch and checks the starting state, the
 * repeatability of kickoffs for one seed, and the ConfigError raised for a bad or absent team
 * file. Each test has its own copy, so it may overwrite or delete files freely.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "config/config_error.h"
#include "match/match.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;

const fs::path DefaultMatch = fs::path(VFOOT_SOURCE_DIR) / "default-match";

// A scratch copy of the default match folder's configuration files.
class MatchFolder : public ::testing::Test {
 protected:
  MatchFolder() { scratch.CopyFrom(DefaultMatch); }
  void Write(const char* name, const std::string& text) { scratch.Write(name, text); }
  testing::ScratchFolder scratch;
  // Must stay declared after scratch, because members are initialised in declaration order.
  const fs::path& dir = scratch.path();
};

TEST_F(MatchFolder, StartsAtTheFirstKickoff) {
  LoadOptions options;
  options.Seed = 99;
  auto m = LoadMatch(dir, options);
  EXPECT_EQ(m->Game.Count, 11);
  EXPECT_EQ(m->Game.Team1Count, 5);
  EXPECT_EQ(m->Game.Team1, 1);
  EXPECT_EQ(m->Game.Team2, 6);
  EXPECT_EQ(m->State.Clock, 0);
  EXPECT_EQ(m->State.Half, 1);
  EXPECT_EQ(m->State.Minutes, 0);
  EXPECT_EQ(m->State.GoalsRight + m->State.GoalsLeft + m->State.StallCounter + m->State.Paused, 0);
  // A 90-byte header and 53 bytes for each of 11 bodies: 673.
  EXPECT_EQ(m->Snapshot.Size(), 11u * 53 + 90);
  EXPECT_EQ(SnapshotX(m->Snapshot, 1), m->Face.StartX[1]);
  EXPECT_EQ(SnapshotRobotCount(m->Snapshot), 10);
}

TEST_F(MatchFolder, SameSeedGivesTheSameKickoffOffsets) {
  LoadOptions options;
  options.Seed = 1234;
  auto a = LoadMatch(dir, options);
  auto b = LoadMatch(dir, options);
  // The first pass compares the placement made by the load, the next four one further reset each,
  // so the two random sequences must stay in step.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(a->Game.Objects[0].X, b->Game.Objects[0].X);
    EXPECT_EQ(a->Game.Objects[0].Y, b->Game.Objects[0].Y);
    KickoffReset(*a);
    KickoffReset(*b);
  }
}

TEST_F(MatchFolder, FailureInTheSecondTeamFileIsAContentError) {
  // Two lines, where a header and five robots need six. TEAM1.cfg stays valid, so the error has to
  // name the second file.
  Write("TEAM2.cfg", "header\nKeeper 1 7 10 330 200 0\n");
  try {
    LoadMatch(dir);
    FAIL() << "loaded";
  } catch (const ConfigError& e) {
    EXPECT_EQ(e.kind, ConfigError::Kind::BadContent);
    EXPECT_EQ(e.file, "TEAM2.cfg");
  }
}

TEST_F(MatchFolder, MissingFileCannotBeOpened) {
  fs::remove(dir / "TEAM1.cfg");
  try {
    LoadMatch(dir);
    FAIL() << "loaded";
  } catch (const ConfigError& e) {
    EXPECT_EQ(e.kind, ConfigError::Kind::CannotOpen);
    EXPECT_EQ(e.file, "TEAM1.cfg");
  }
}

}  // namespace
}  // namespace vfoot
