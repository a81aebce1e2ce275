// The world snapshot block: the fixed little-endian binary layout through
// which the world is published to agents, hand steering and the field view.
//
// Layout: a 90-byte header followed by one 53-byte record per body, packed.
// Agents may write anywhere in the block, so every accessor locates records
// by the fixed layout and checks the index against the block's real size:
// no read ever leaves the block, whatever the header says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/world.h"

namespace vfoot {

#pragma pack(push, 1)
struct SnapshotHeader {
  int16_t HeaderSize;    // 90
  int16_t RecordSize;    // 53
  int16_t Version;       // 256
  int16_t Revision;      // 259
  int16_t RobotCount;    // Count - 1
  double MaxSpeedStep;   // MaxRobotSpeed * 0.05
  double MaxAccelStep;   // MaxAccel * (0.05 * 0.05)
  double MaxBrakeStep;   // same as MaxAccelStep
  double MaxTurnStep;    // MaxOmega * 0.05
  double FieldMaxX;      // HalfLength
  double FieldMaxY;      // Width
  double FieldMinX;      // -HalfLength
  double FieldMinY;      // 0
  double GoalMinY;       // -GoalWidth * 0.5 + Width * 0.5
  double GoalMaxY;       // GoalWidth * 0.5 + Width * 0.5
};
struct SnapshotRecord {
  double X;
  double Y;
  double SpeedStep;  // Speed * 0.05
  double Heading;    // in (0, 2pi]
  double Mass;
  double Radius;
  char Label[5];     // no terminating zero
};
#pragma pack(pop)
static_assert(sizeof(SnapshotHeader) == 90);
static_assert(sizeof(SnapshotRecord) == 53);

inline constexpr int32_t SnapshotHeaderBytes = 90;
inline constexpr int32_t SnapshotRecordBytes = 53;

class WorldSnapshot {
 public:
  WorldSnapshot() = default;
  explicit WorldSnapshot(int32_t count) { Allocate(count); }
  // Sizes the block for `count` bodies: 53 * count + 90 bytes, zeroed.
  void Allocate(int32_t count);

  unsigned char* Data() { return bytes_.data(); }
  const unsigned char* Data() const { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }
  // Number of records the block has room for (independent of the header).
  int32_t Count() const { return count_; }
  // Start of record i, or nullptr when i is not a record of this block.
  unsigned char* Record(int32_t i);
  const unsigned char* Record(int32_t i) const;

 private:
  std::vector<unsigned char> bytes_;
  int32_t count_ = 0;
};

// Rewrites the whole block from the parameters and bodies of `game`.
void FillSnapshot(WorldSnapshot& block, const PGameData& game);

// Accessors. An index that is not a record of the block reads as 0.
int16_t SnapshotVersion(const WorldSnapshot& block);
int16_t SnapshotRobotCount(const WorldSnapshot& block);
double SnapshotMaxAccel(const WorldSnapshot& block);
double SnapshotMaxBrake(const WorldSnapshot& block);
double SnapshotMaxTurn(const WorldSnapshot& block);
double SnapshotHalfLength(const WorldSnapshot& block);
double SnapshotWidth(const WorldSnapshot& block);
double SnapshotGoalMaxY(const WorldSnapshot& block);
double SnapshotX(const WorldSnapshot& block, int16_t i);
double SnapshotY(const WorldSnapshot& block, int16_t i);
double SnapshotHeading(const WorldSnapshot& block, int16_t i);
double SnapshotRadius(const WorldSnapshot& block, int16_t i);
// Address of record i's five label bytes; nullptr when the version is below
// 256 or i is not a record of the block.
const char* SnapshotLabel(const WorldSnapshot& block, int16_t i);

}  // namespace vfoot
