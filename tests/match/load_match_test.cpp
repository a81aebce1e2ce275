/*
 * Checks LoadMatch on a scratch copy of the default match folder, which a test may damage before
 * loading. The good loads look at the world at kickoff and at the snapshot block, which has to
 * follow the world through Restore and KickoffReset. The bad ones expect a ConfigError that names
 * the file at fault.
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
  // Must stay declared after `scratch`, as members are initialised in that order.
  const fs::path& dir = scratch.path();
};

TEST_F(MatchFolder, StartsAtTheFirstKickoff) {
  LoadOptions options;
  options.Seed = 99;
  auto m = LoadMatch(dir, options);
  EXPECT_EQ(m->Model.Parameters.Count, 11);
  EXPECT_EQ(m->Model.Parameters.Team1Count, 5);
  EXPECT_EQ(m->World.Bodies.size(), 11u);
  EXPECT_EQ(m->World.Tick, 0);
  EXPECT_EQ(m->World.State.Clock, 0);
  EXPECT_EQ(m->World.State.Half, 1);
  EXPECT_EQ(m->World.State.Minutes, 0);
  EXPECT_EQ(m->World.State.GoalsRight + m->World.State.GoalsLeft + m->World.State.StallCounter, 0);
  EXPECT_EQ(m->SeedUsed, 99);
  // With 11 bodies this comes to 583 + 90 = 673.
  EXPECT_EQ(m->Snapshot.Size(), 11u * 53 + 90);
  EXPECT_EQ(SnapshotX(m->Snapshot, 1), m->Model.Formation.StartX[1]);
  EXPECT_EQ(SnapshotRobotCount(m->Snapshot), 10);
}

TEST_F(MatchFolder, SameSeedGivesTheSameKickoffOffsets) {
  LoadOptions options;
  options.Seed = 1234;
  auto a = LoadMatch(dir, options);
  auto b = LoadMatch(dir, options);
  // Compares before resetting: the first round checks the kickoff from loading, the next four the
  // resets, so both matches must draw the same sequence and not just the same first value.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(a->World.Bodies[0].X, b->World.Bodies[0].X);
    EXPECT_EQ(a->World.Bodies[0].Y, b->World.Bodies[0].Y);
    KickoffReset(*a);
    KickoffReset(*b);
  }
}

// Replacing the state publishes it: the block always shows the state.
TEST_F(MatchFolder, RestoreAndResetPublishTheState) {
  auto m = LoadMatch(dir);
  const World kickoff = m->World;
  World kicked = kickoff;
  kicked.Bodies[0].Vx = 40;
  kicked.Bodies[0].Vy = 10;
  Restore(*m, kicked);
  for (int k = 0; k < 30; ++k) MatchTick(*m);
  // Makes sure the ball has moved; otherwise the check after the restore would prove nothing.
  ASSERT_NE(SnapshotX(m->Snapshot, 0), kickoff.Bodies[0].X);
  Restore(*m, kickoff);
  EXPECT_EQ(m->World, kickoff);
  EXPECT_EQ(SnapshotX(m->Snapshot, 0), kickoff.Bodies[0].X);
  m->World.Bodies[3].X = 0;
  KickoffReset(*m);
  EXPECT_EQ(SnapshotX(m->Snapshot, 3), m->Model.Formation.StartX[3]);
  // A world of 3 bodies does not fit this match of 11.
  EXPECT_THROW(Restore(*m, World(3)), std::invalid_argument);
}

TEST_F(MatchFolder, FailureInTheSecondTeamFileIsAContentError) {
  // Too short in both directions: 2 lines where a header and five robots need 6, and five values
  // after the label where seven are needed.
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
