// The world snapshot block: the fixed little-endian binary layout through
// which the world is published to agents, hand steering and the field view.
//
// Layout: a 90-byte header followed by one 53-byte record per body, packed.
// The agent author's header (sdk/vfoot_agent.h) names every offset; the
// packed records below are checked against it field by field, so the two
// cannot drift apart. Agents may write anywhere in the block, so every
// accessor locates records by the fixed layout and checks the index against
// the block's real size: no read ever leaves the block, whatever the header
// says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/vfoot_agent.h"
#include "sim/geometry.h"
#include "sim/model.h"
#include "sim/records.h"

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

static_assert(sizeof(SnapshotHeader) == VFOOT_HEADER_BYTES);
static_assert(offsetof(SnapshotHeader, HeaderSize) == VFOOT_HEADER_SIZE_OFFSET);
static_assert(offsetof(SnapshotHeader, RecordSize) == VFOOT_RECORD_SIZE_OFFSET);
static_assert(offsetof(SnapshotHeader, Version) == VFOOT_VERSION_OFFSET);
static_assert(offsetof(SnapshotHeader, Revision) == VFOOT_REVISION_OFFSET);
static_assert(offsetof(SnapshotHeader, RobotCount) == VFOOT_ROBOT_COUNT_OFFSET);
static_assert(offsetof(SnapshotHeader, MaxSpeedStep) == VFOOT_MAX_SPEED_STEP_OFFSET);
static_assert(offsetof(SnapshotHeader, MaxAccelStep) == VFOOT_MAX_ACCEL_STEP_OFFSET);
static_assert(offsetof(SnapshotHeader, MaxBrakeStep) == VFOOT_MAX_BRAKE_STEP_OFFSET);
static_assert(offsetof(SnapshotHeader, MaxTurnStep) == VFOOT_MAX_TURN_STEP_OFFSET);
static_assert(offsetof(SnapshotHeader, FieldMaxX) == VFOOT_FIELD_MAX_X_OFFSET);
static_assert(offsetof(SnapshotHeader, FieldMaxY) == VFOOT_FIELD_MAX_Y_OFFSET);
static_assert(offsetof(SnapshotHeader, FieldMinX) == VFOOT_FIELD_MIN_X_OFFSET);
static_assert(offsetof(SnapshotHeader, FieldMinY) == VFOOT_FIELD_MIN_Y_OFFSET);
static_assert(offsetof(SnapshotHeader, GoalMinY) == VFOOT_GOAL_MIN_Y_OFFSET);
static_assert(offsetof(SnapshotHeader, GoalMaxY) == VFOOT_GOAL_MAX_Y_OFFSET);
static_assert(sizeof(SnapshotRecord) == VFOOT_RECORD_BYTES);
static_assert(offsetof(SnapshotRecord, X) == VFOOT_REC_X_OFFSET);
static_assert(offsetof(SnapshotRecord, Y) == VFOOT_REC_Y_OFFSET);
static_assert(offsetof(SnapshotRecord, SpeedStep) == VFOOT_REC_SPEED_STEP_OFFSET);
static_assert(offsetof(SnapshotRecord, Heading) == VFOOT_REC_HEADING_OFFSET);
static_assert(offsetof(SnapshotRecord, Mass) == VFOOT_REC_MASS_OFFSET);
static_assert(offsetof(SnapshotRecord, Radius) == VFOOT_REC_RADIUS_OFFSET);
static_assert(offsetof(SnapshotRecord, Label) == VFOOT_REC_LABEL_OFFSET);
static_assert(sizeof(SnapshotRecord::Label) == VFOOT_LABEL_BYTES);

inline constexpr int32_t SnapshotHeaderBytes = VFOOT_HEADER_BYTES;
inline constexpr int32_t SnapshotRecordBytes = VFOOT_RECORD_BYTES;
inline constexpr std::size_t LabelOffset = VFOOT_REC_LABEL_OFFSET;
inline constexpr std::size_t LabelBytes = VFOOT_LABEL_BYTES;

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
  // Record i's five label bytes (i must be a record of this block).
  char* Label(int32_t i) { return reinterpret_cast<char*>(Record(i) + LabelOffset); }
  const char* Label(int32_t i) const { return reinterpret_cast<const char*>(Record(i) + LabelOffset); }

  // Takes over what `filled` knows of speeds and headings of velocities (a
  // block of the same size filled from the same bodies then fills without
  // computing them again). Changes no byte of the block.
  void RememberMotionOf(const WorldSnapshot& filled);
  // The headings of the last fill, record by record, into `to[0..count)`
  // (records the block does not hold are left as they are).
  void CopyHeadings(KnownHeading* to, int32_t count) const;

  // A velocity, by its bits, and the heading and speed fields it gave.
  struct FilledMotion {
    KnownHeading Heading;
    double SpeedStep = 0;
  };

 private:
  friend void FillSnapshot(WorldSnapshot& block, const MatchModel& model, const World& world);

  std::vector<unsigned char> bytes_;
  std::vector<FilledMotion> motion_;  // by record, from the last fill
  int32_t count_ = 0;
};

// Rewrites the whole block from the model's parameters and the bodies of
// `world`.
void FillSnapshot(WorldSnapshot& block, const MatchModel& model, const World& world);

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
