/*
 * Pins down, byte by byte, the block in which agents receive the world: a 90-byte header followed
 * by packed 53-byte records. The layout tests fill a block from a small world and read raw
 * offsets, so that a moved field fails even if the writer and the accessors agree with each other.
 * The accessor tests then read through the named functions and damage the header or use bad
 * indices to show what is still returned. After a change to a world's bodies its block is stale
 * until it is filled again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "protocol/snapshot.h"
#include "block_bytes.h"
#include "sim/geometry.h"
#include "small_world.h"

namespace vfoot {
namespace {

using testing::ReadDouble;
using testing::ReadInt16;
using testing::RecordAt;
using testing::SmallWorld;
using testing::WriteInt16;

TEST(SnapshotLayout, BlockHoldsHeaderAndOneRecordPerBody) {
  // 90 + 11 * 53 = 673 and 90 + 3 * 53 = 249; with no bodies the header remains.
  EXPECT_EQ(WorldSnapshot(11).Size(), 673u);
  EXPECT_EQ(WorldSnapshot(3).Size(), 249u);
  EXPECT_EQ(WorldSnapshot(3).Count(), 3);
  EXPECT_EQ(WorldSnapshot(0).Size(), 90u);
}

TEST(SnapshotLayout, HeaderFieldsAtTheirOffsets) {
  SmallWorld world(3);
  const WorldSnapshot& b = world.Block;
  // Five little-endian 16-bit values. The pair 0, 1 at offset 4 is 256, which SnapshotVersion
  // reads, and 2, 0 at offset 8 is the robot count, one less than the bodies because the ball is
  // not counted.
  const unsigned char sizes[10] = {90, 0, 53, 0, 0, 1, 3, 1, 2, 0};
  EXPECT_EQ(std::memcmp(b.Data(), sizes, sizeof sizes), 0);

  EXPECT_EQ(ReadDouble(b, 10), 4 * 0.05);
  EXPECT_EQ(ReadDouble(b, 18), 0.0075000000000000015);  // 3 * 0.0025000000000000005
  // Shows that the two ways of scaling really differ in the last bits. The square must be computed
  // as 0.05 * 0.05, not written as 0.0025, or the exact comparison above fails.
  EXPECT_NE(ReadDouble(b, 18), 3 * 0.0025);
  EXPECT_EQ(ReadDouble(b, 26), ReadDouble(b, 18));
  EXPECT_EQ(ReadDouble(b, 34), 2 * 0.05);
  EXPECT_EQ(ReadDouble(b, 42), 150.0);
  EXPECT_EQ(ReadDouble(b, 50), 300.0);
  EXPECT_EQ(ReadDouble(b, 58), -150.0);
  EXPECT_EQ(ReadDouble(b, 66), 0.0);
  EXPECT_EQ(ReadDouble(b, 74), 100.0);  // goal mouth of 100 on a width of 300
  EXPECT_EQ(ReadDouble(b, 82), 200.0);
}

TEST(SnapshotLayout, RecordFieldsAtTheirOffsets) {
  SmallWorld world(3);
  GameObject& robot = world.State.Bodies[2];
  robot.X = -12.5;
  robot.Y = 77.25;
  robot.Vx = 3;
  robot.Vy = 4;
  robot.Mass = 9.5;
  robot.Radius = 6.5;
  // The zero in the middle must reach the block like any other byte; a string copy would stop
  // there and lose the last two. The sixth byte copied is the terminator, which the block does not
  // hold.
  std::memcpy(robot.Label, "Ab\0de", 6);
  world.Fill();

  const WorldSnapshot& b = world.Block;
  const std::size_t r = RecordAt(2);
  EXPECT_EQ(r, 196u);
  EXPECT_EQ(ReadDouble(b, r + 0), -12.5);
  EXPECT_EQ(ReadDouble(b, r + 8), 77.25);
  // The speed is the length of (3, 4), which is 5, given as distance per step of 0.05.
  EXPECT_EQ(ReadDouble(b, r + 16), 5 * 0.05);
  EXPECT_EQ(ReadDouble(b, r + 24), NormalizeAngle(Heading(3, 4)));
  EXPECT_EQ(ReadDouble(b, r + 32), 9.5);
  EXPECT_EQ(ReadDouble(b, r + 40), 6.5);
  const char label[5] = {'A', 'b', 0, 'd', 'e'};
  EXPECT_EQ(std::memcmp(b.Data() + r + 48, label, 5), 0);
  EXPECT_EQ(r + 53, b.Size());  // the last record ends the block
}

TEST(SnapshotLayout, LabelsAreFiveBytesWithoutTerminator) {
  SmallWorld world(3);
  const WorldSnapshot& b = world.Block;
  EXPECT_EQ(std::memcmp(b.Data() + RecordAt(0) + 48, "Ball ", 5), 0);
  EXPECT_EQ(std::memcmp(b.Data() + RecordAt(1) + 48, "Robot", 5), 0);
  // Record 2 starts right after record 1's label: X of -80.
  EXPECT_EQ(ReadDouble(b, RecordAt(1) + 53), -80.0);
}

// The last two fields are the expected record values: distance per step, and heading in radians.
struct HeadingCase {
  const char* name;
  double vx, vy;
  double speedStep, heading;
};

// Headings lie above 0 and up to a full turn, so 0 is written as TwoPi and -0.5 as -0.5 + TwoPi.
// With RestMarker in Vy the body stands still and Vx holds its heading; a plain zero velocity
// carries no heading and reads as HalfPi.
TEST(SnapshotLayout, HeadingsAreFoldedIntoOneTurnAndSpeedsPerStep) {
  const HeadingCase cases[] = {
      {"direction 0 is one full turn", 2, 0, 2 * 0.05, TwoPi},
      {"ball at kickoff", 0, 0, 0, HalfPi},
      {"straight down", 0, -3, 3 * 0.05, -HalfPi + TwoPi},
      {"straight left", -2, 0, 2 * 0.05, Pi},
      {"rest marker keeps heading", 1.25, RestMarker, 0, 1.25},
      {"rest marker heading folded", -0.5, RestMarker, 0, -0.5 + TwoPi},
      {"rest marker heading zero", 0, RestMarker, 0, TwoPi},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallWorld world(2);
    world.State.Bodies[1].Vx = c.vx;
    world.State.Bodies[1].Vy = c.vy;
    world.Fill();
    const double heading = ReadDouble(world.Block, RecordAt(1) + 24);
    EXPECT_EQ(ReadDouble(world.Block, RecordAt(1) + 16), c.speedStep);
    EXPECT_EQ(heading, c.heading);
    EXPECT_GT(heading, 0.0);
    EXPECT_LE(heading, TwoPi);
  }
}

// A block refilled after a velocity change, or remembering the motion of a
// block filled from other bodies, holds the bytes a fresh fill writes.
TEST(SnapshotLayout, RefillEqualsAFreshFillWhateverTheBlockRemembers) {
  // The cases run in order and each differs from the one before in a chosen way, first in one
  // component alone, so that a fill that checks just one of them would keep an old heading. The
  // last two compare equal as numbers although their bits differ.
  struct Change {
    const char* name;
    double vx, vy;
  } const changes[] = {
      {"moving", 3, 4},          {"vx only", -3, 4},       {"vy only", -3, -4},
      {"rest marker", -3, RestMarker}, {"negative zero", -0.0, 4}, {"zero", 0.0, 4},
  };
  SmallWorld world(3);
  SmallWorld other(3);
  other.State.Bodies[1].Vx = 5;
  other.State.Bodies[1].Vy = 12;
  other.Fill();
  WorldSnapshot remembering(3);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    world.State.Bodies[1].Vx = c.vx;
    world.State.Bodies[1].Vy = c.vy;
    world.Fill();
    // In the first round this block remembers a velocity of (5, 12) that the filled world does not
    // have; later it remembers the round before. Either way the remembered motion must give way to
    // the bodies actually filled in.
    remembering.RememberMotionOf(other.Block);
    FillSnapshot(remembering, world.Model, world.State);
    WorldSnapshot fresh(3);
    FillSnapshot(fresh, world.Model, world.State);
    EXPECT_EQ(std::memcmp(world.Block.Data(), fresh.Data(), fresh.Size()), 0);
    EXPECT_EQ(std::memcmp(remembering.Data(), fresh.Data(), fresh.Size()), 0);
    other.Block.RememberMotionOf(world.Block);  // next round: remembers this round's bodies
  }
}

TEST(SnapshotLayout, FillWritesOnlyTheRecordsTheBlockHolds) {
  SmallWorld world(5);
  WorldSnapshot small(2);
  FillSnapshot(small, world.Model, world.State);  // ASan reports any write past the 196 bytes
  // The header counts the 4 robots of the model, even though this block has room for the ball and
  // one robot.
  EXPECT_EQ(ReadInt16(small, 8), 4);
  EXPECT_EQ(ReadDouble(small, RecordAt(1)), -90.0);
}

TEST(SnapshotAccessors, ReadTheHeaderAndRecords) {
  SmallWorld world(3);
  const WorldSnapshot& b = world.Block;
  EXPECT_EQ(SnapshotVersion(b), 256);
  EXPECT_EQ(SnapshotRobotCount(b), 2);
  EXPECT_EQ(SnapshotMaxAccel(b), 3 * (0.05 * 0.05));
  EXPECT_EQ(SnapshotMaxBrake(b), 3 * (0.05 * 0.05));
  EXPECT_EQ(SnapshotMaxTurn(b), 2 * 0.05);
  EXPECT_EQ(SnapshotHalfLength(b), 150.0);
  EXPECT_EQ(SnapshotWidth(b), 300.0);
  EXPECT_EQ(SnapshotGoalMaxY(b), 200.0);
  EXPECT_EQ(SnapshotX(b, 1), -90.0);
  EXPECT_EQ(SnapshotY(b, 1), 55.0);
  EXPECT_EQ(SnapshotHeading(b, 1), HalfPi);
  EXPECT_EQ(SnapshotRadius(b, 0), 4.0);
  // The same address is expected, not just the same text: the label points into the block without
  // a terminator, so it must be read as five bytes and while the block exists.
  EXPECT_EQ(SnapshotLabel(b, 2), reinterpret_cast<const char*>(b.Data() + RecordAt(2) + 48));
}

TEST(SnapshotAccessors, IndexOutsideTheBlockReadsAsNothing) {
  SmallWorld world(3);
  // 3 is the first index past the three records, and the extremes of the type check that neither a
  // negative index nor a large one leads to a read outside the block.
  const int16_t outside[] = {-1, 3, 4, std::numeric_limits<int16_t>::max(),
                             std::numeric_limits<int16_t>::min()};
  for (int16_t i : outside) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SnapshotX(world.Block, i), 0.0);
    EXPECT_EQ(SnapshotY(world.Block, i), 0.0);
    EXPECT_EQ(SnapshotHeading(world.Block, i), 0.0);
    EXPECT_EQ(SnapshotRadius(world.Block, i), 0.0);
    EXPECT_EQ(SnapshotLabel(world.Block, i), nullptr);
  }
}

TEST(SnapshotAccessors, LabelNeedsVersion256) {
  SmallWorld world(3);
  // Offset 4 holds the version. 255 is the last value without labels, and -1 shows that it is
  // compared as a signed number; read as unsigned it would be 65535 and pass.
  WriteInt16(world.Block, 4, 255);
  EXPECT_EQ(SnapshotLabel(world.Block, 1), nullptr);
  WriteInt16(world.Block, 4, -1);
  EXPECT_EQ(SnapshotLabel(world.Block, 1), nullptr);
  WriteInt16(world.Block, 4, 300);
  EXPECT_NE(SnapshotLabel(world.Block, 1), nullptr);
}

// An agent may overwrite the whole header: records are still found at the
// fixed layout, and only the block's own records can be read.
TEST(SnapshotAccessors, ScribbledHeaderChangesNoRecordLocation) {
  // As signed 16-bit versions these bytes give 0, 32639, -32640 and -1, so 0x7F alone reaches the
  // branch where the label can be read.
  for (unsigned char fill : {0x00, 0x7F, 0x80, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(fill));
    SmallWorld world(3);
    std::memset(world.Block.Data(), fill, 90);
    EXPECT_EQ(SnapshotX(world.Block, 2), -80.0);
    EXPECT_EQ(SnapshotRadius(world.Block, 2), 7.0);
    EXPECT_EQ(SnapshotX(world.Block, 3), 0.0);
    if (SnapshotVersion(world.Block) >= 256) {
      EXPECT_EQ(std::memcmp(SnapshotLabel(world.Block, 2), "Robot", 5), 0);
    } else {
      EXPECT_EQ(SnapshotLabel(world.Block, 2), nullptr);
    }
  }
}

// A default-made block has not even a header, so the header accessors must check the size before
// they read.
TEST(SnapshotAccessors, EmptyBlockReadsAsZero) {
  const WorldSnapshot empty;
  EXPECT_EQ(SnapshotVersion(empty), 0);
  EXPECT_EQ(SnapshotWidth(empty), 0.0);
  EXPECT_EQ(SnapshotX(empty, 0), 0.0);
  EXPECT_EQ(SnapshotLabel(empty, 0), nullptr);
}

}  // namespace
}  // namespace vfoot
