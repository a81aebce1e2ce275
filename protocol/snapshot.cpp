// The world snapshot block: filling it from the world and reading it back.
//
// Fields are stored in little-endian order whatever the host, so the block is
// the same binary interface on every machine.
#include "protocol/snapshot.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "sim/geometry.h"
#include "sim/rules.h"

namespace vfoot {
namespace {

// Agents scale by the step length in their own header while the block's per-step fields use
// StepSeconds, so the build stops if the two differ.
static_assert(VFOOT_STEP_SECONDS == StepSeconds);

// The per-step factor of accelerations, taken as the double product 0.05 * 0.05
// (0.0025000000000000005), not as the literal 0.0025.
constexpr double StepSquared = StepSeconds * StepSeconds;

// Fields are read at byte offsets, not through a SnapshotHeader pointer: in the packed layout the
// doubles are unaligned, the first one starting at byte 10 after five int16_t.
constexpr std::size_t VersionAt = offsetof(SnapshotHeader, Version);
constexpr std::size_t RobotCountAt = offsetof(SnapshotHeader, RobotCount);
constexpr std::size_t MaxAccelAt = offsetof(SnapshotHeader, MaxAccelStep);
constexpr std::size_t MaxBrakeAt = offsetof(SnapshotHeader, MaxBrakeStep);
constexpr std::size_t MaxTurnAt = offsetof(SnapshotHeader, MaxTurnStep);
constexpr std::size_t FieldMaxXAt = offsetof(SnapshotHeader, FieldMaxX);
constexpr std::size_t FieldMaxYAt = offsetof(SnapshotHeader, FieldMaxY);
constexpr std::size_t GoalMaxYAt = offsetof(SnapshotHeader, GoalMaxY);

[[maybe_unused]] inline uint16_t Swap(uint16_t v) { return __builtin_bswap16(v); }
[[maybe_unused]] inline uint64_t Swap(uint64_t v) { return __builtin_bswap64(v); }

// A little-endian host stores the bytes as they are; any other swaps them.
template <typename T>
void Store(unsigned char* at, T value) {
  // The version 256 (0x0100) is thus stored as the bytes 00 01 on either kind of host. memcpy also
  // copes with the unaligned addresses of the packed fields.
  if constexpr (std::endian::native != std::endian::little) value = Swap(value);
  std::memcpy(at, &value, sizeof value);
}

template <typename T>
T Load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  if constexpr (std::endian::native != std::endian::little) value = Swap(value);
  return value;
}

// Signed integers and doubles travel as unsigned values with the same bits, so Swap needs only a
// 16-bit and a 64-bit form and no bit of a double, a NaN's included, is altered by a conversion.
void StoreInt16(unsigned char* at, int16_t value) { Store(at, static_cast<uint16_t>(value)); }
void StoreDouble(unsigned char* at, double value) { Store(at, std::bit_cast<uint64_t>(value)); }
int16_t LoadInt16(const unsigned char* at) { return static_cast<int16_t>(Load<uint16_t>(at)); }
double LoadDouble(const unsigned char* at) { return std::bit_cast<double>(Load<uint64_t>(at)); }

// Header fields read as 0 from a block too small to hold a header.
int16_t HeaderInt16(const WorldSnapshot& block, std::size_t offset) {
  if (block.Size() < static_cast<std::size_t>(SnapshotHeaderBytes)) return 0;
  return LoadInt16(block.Data() + offset);
}

double HeaderDouble(const WorldSnapshot& block, std::size_t offset) {
  if (block.Size() < static_cast<std::size_t>(SnapshotHeaderBytes)) return 0.0;
  return LoadDouble(block.Data() + offset);
}

// The offset is not checked: it must be that of a double field of SnapshotRecord. Only the index
// is tested, by Record, and a bad one reads as 0.0.
double RecordDouble(const WorldSnapshot& block, int16_t i, std::size_t offset) {
  const unsigned char* record = block.Record(i);
  return record == nullptr ? 0.0 : LoadDouble(record + offset);
}

}  // namespace

// A negative count gives a block with a header and no records; 11 bodies give 90 + 11 * 53 = 673
// bytes. The remembered motion is cleared too, and pointers from an earlier Data or Record may no
// longer be valid afterwards.
void WorldSnapshot::Allocate(int32_t count) {
  count_ = std::max<int32_t>(count, 0);
  bytes_.assign(static_cast<std::size_t>(count_) * SnapshotRecordBytes + SnapshotHeaderBytes, 0);
  motion_.assign(static_cast<std::size_t>(count_), FilledMotion{});
}

// With unequal sizes nothing is taken over, and the next fill computes what it lacks. Motion taken
// from a block with other velocities does no harm, because FillSnapshot compares the velocity
// before it uses a remembered value.
void WorldSnapshot::RememberMotionOf(const WorldSnapshot& filled) {
  // Equal sizes: the copy reuses this block's storage.
  if (filled.motion_.size() == motion_.size()) motion_ = filled.motion_;
}

// Copies the smaller of the two counts, and nothing for a negative one. The headings come from the
// remembered motion, not from the block's bytes, so what an agent wrote into the block does not
// reach them.
void WorldSnapshot::CopyHeadings(KnownHeading* to, int32_t count) const {
  const std::size_t n = std::min<std::size_t>(motion_.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < n; ++i) to[i] = motion_[i].Heading;
}

// Record 2 starts at 90 + 2 * 53 = 196. The bound is the allocated count, never the header's
// RobotCount, which an agent may have overwritten.
unsigned char* WorldSnapshot::Record(int32_t i) {
  if (i < 0 || i >= count_) return nullptr;
  return bytes_.data() + SnapshotHeaderBytes + static_cast<std::size_t>(i) * SnapshotRecordBytes;
}

const unsigned char* WorldSnapshot::Record(int32_t i) const {
  if (i < 0 || i >= count_) return nullptr;
  return bytes_.data() + SnapshotHeaderBytes + static_cast<std::size_t>(i) * SnapshotRecordBytes;
}

// Writes the header from the match parameters, then one record per body, at the fixed offsets and
// without reading the block's old bytes, so changes made there by an agent are overwritten. A
// block that was never allocated is left alone, and records beyond the last body copied keep their
// old contents.
void FillSnapshot(WorldSnapshot& block, const MatchModel& model, const World& world) {
  const MatchParameters& game = model.Parameters;
  if (block.Size() < static_cast<std::size_t>(SnapshotHeaderBytes)) return;
  unsigned char* header = block.Data();
  StoreInt16(header + offsetof(SnapshotHeader, HeaderSize), SnapshotHeaderBytes);
  StoreInt16(header + offsetof(SnapshotHeader, RecordSize), SnapshotRecordBytes);
  StoreInt16(header + offsetof(SnapshotHeader, Version), VFOOT_BLOCK_VERSION);
  StoreInt16(header + offsetof(SnapshotHeader, Revision), VFOOT_BLOCK_REVISION);
  // One less than the model's body count, whatever number of records the block has room for.
  StoreInt16(header + offsetof(SnapshotHeader, RobotCount), static_cast<int16_t>(game.Count - 1));
  StoreDouble(header + offsetof(SnapshotHeader, MaxSpeedStep), game.MaxRobotSpeed * StepSeconds);
  StoreDouble(header + offsetof(SnapshotHeader, MaxAccelStep), game.MaxAccel * StepSquared);
  StoreDouble(header + offsetof(SnapshotHeader, MaxBrakeStep), game.MaxAccel * StepSquared);
  StoreDouble(header + offsetof(SnapshotHeader, MaxTurnStep), game.MaxOmega * StepSeconds);
  StoreDouble(header + offsetof(SnapshotHeader, FieldMaxX), game.HalfLength);
  StoreDouble(header + offsetof(SnapshotHeader, FieldMaxY), game.Width);
  StoreDouble(header + offsetof(SnapshotHeader, FieldMinX), -game.HalfLength);
  StoreDouble(header + offsetof(SnapshotHeader, FieldMinY), 0.0);
  // The goal is centred on the field's width: with Width 90 and GoalWidth 20 it runs from -10 + 45
  // = 35 to 10 + 45 = 55.
  StoreDouble(header + offsetof(SnapshotHeader, GoalMinY), -game.GoalWidth * 0.5 + game.Width * 0.5);
  StoreDouble(header + offsetof(SnapshotHeader, GoalMaxY), game.GoalWidth * 0.5 + game.Width * 0.5);

  // Only bodies that both the world and the block hold.
  const auto bodies = static_cast<int32_t>(
      std::min<std::size_t>({static_cast<std::size_t>(std::max<int32_t>(game.Count, 0)),
                             world.Bodies.size(), static_cast<std::size_t>(block.Count())}));
  unsigned char* records = header + SnapshotHeaderBytes;
  for (int32_t i = 0; i < bodies; ++i) {
    const GameObject& body = world.Bodies[static_cast<std::size_t>(i)];
    unsigned char* record = records + static_cast<std::size_t>(i) * SnapshotRecordBytes;
    // The speed and heading are the costly fields: computed only for a
    // velocity this record (or the block it remembers from) has not seen.
    WorldSnapshot::FilledMotion& motion = block.motion_[static_cast<std::size_t>(i)];
    const KnownHeading& known = motion.Heading;
    // Velocities are compared by their bits, so 0.0 and -0.0, equal as doubles, count as different
    // and the fields are computed anew.
    const bool seen = known.Known && known.Vx == std::bit_cast<uint64_t>(body.Vx) &&
                      known.Vy == std::bit_cast<uint64_t>(body.Vy);
    // SpeedStep has no velocity of its own and belongs to the one held in motion.Heading, so both
    // are renewed under the same test. That test is settled beforehand because `known` refers to
    // the very object handed to FoldedHeading.
    if (!seen) motion.SpeedStep = Speed(body.Vx, body.Vy) * StepSeconds;
    const double heading = seen ? known.Heading : FoldedHeading(motion.Heading, body.Vx, body.Vy);
    StoreDouble(record + offsetof(SnapshotRecord, X), body.X);
    StoreDouble(record + offsetof(SnapshotRecord, Y), body.Y);
    StoreDouble(record + offsetof(SnapshotRecord, SpeedStep), motion.SpeedStep);
    StoreDouble(record + offsetof(SnapshotRecord, Heading), heading);
    StoreDouble(record + offsetof(SnapshotRecord, Mass), body.Mass);
    StoreDouble(record + offsetof(SnapshotRecord, Radius), body.Radius);
    // Copies five bytes with no terminating zero, so a reader must bound the length itself.
    std::memcpy(record + offsetof(SnapshotRecord, Label), body.Label, sizeof(SnapshotRecord::Label));
  }
}

int16_t SnapshotVersion(const WorldSnapshot& block) { return HeaderInt16(block, VersionAt); }
int16_t SnapshotRobotCount(const WorldSnapshot& block) { return HeaderInt16(block, RobotCountAt); }
double SnapshotMaxAccel(const WorldSnapshot& block) { return HeaderDouble(block, MaxAccelAt); }
double SnapshotMaxBrake(const WorldSnapshot& block) { return HeaderDouble(block, MaxBrakeAt); }
double SnapshotMaxTurn(const WorldSnapshot& block) { return HeaderDouble(block, MaxTurnAt); }
double SnapshotHalfLength(const WorldSnapshot& block) { return HeaderDouble(block, FieldMaxXAt); }
double SnapshotWidth(const WorldSnapshot& block) { return HeaderDouble(block, FieldMaxYAt); }
double SnapshotGoalMaxY(const WorldSnapshot& block) { return HeaderDouble(block, GoalMaxYAt); }

double SnapshotX(const WorldSnapshot& block, int16_t i) {
  return RecordDouble(block, i, offsetof(SnapshotRecord, X));
}
double SnapshotY(const WorldSnapshot& block, int16_t i) {
  return RecordDouble(block, i, offsetof(SnapshotRecord, Y));
}
double SnapshotHeading(const WorldSnapshot& block, int16_t i) {
  return RecordDouble(block, i, offsetof(SnapshotRecord, Heading));
}
double SnapshotRadius(const WorldSnapshot& block, int16_t i) {
  return RecordDouble(block, i, offsetof(SnapshotRecord, Radius));
}

// The version comes from the block's header, so a block allocated but not yet filled reads 0 and
// gives nullptr even for a valid record. The pointer leads into the block's own storage: it must
// not be used after the block is gone or allocated again, nor read as a C string.
const char* SnapshotLabel(const WorldSnapshot& block, int16_t i) {
  if (SnapshotVersion(block) < VFOOT_BLOCK_VERSION) return nullptr;
  const unsigned char* record = block.Record(i);
  if (record == nullptr) return nullptr;
  return reinterpret_cast<const char*>(record + offsetof(SnapshotRecord, Label));
}

}  // namespace vfoot
