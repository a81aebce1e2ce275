// The layout of a recording file (docs/recording-format.md describes it for
// readers in other languages): a plain header, then one zstd stream of
// records, each checked by its own hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vfoot::record {

inline constexpr char Magic[8] = {'V', 'F', 'O', 'O', 'T', 'R', 'E', 'C'};
// The version written; a reader reads this one and every one back to
// OldestFormatVersion.
inline constexpr uint32_t FormatVersion = 2;
inline constexpr uint32_t OldestFormatVersion = 1;
inline constexpr std::size_t FileHeaderBytes = 16;  // magic, version, reserved

// Ticks per batch record: a batch is compressed and written out as soon as
// it is full, so a writer that is killed loses at most this much play (1 s).
inline constexpr int32_t BatchTicks = 20;
// Ticks between two full states; seeking re-simulates at most this many.
inline constexpr int32_t KeyframeTicks = 100;

enum class RecordType : uint8_t {
  Header = 1,    // the configuration texts, the seed, the agent libraries
  Ticks = 2,     // a batch of ticks: every robot's commands and labels, a digest per tick
  Keyframe = 3,  // a whole state and its StateHash
  Reset = 4,     // the kickoff formation was restored after a tick
  End = 5,       // the number of ticks and the final StateHash
  Agents = 6,    // each team's agent faults over the match, before the end record (version 2 on)
};

// Each record: type (1 byte), payload length (4), payload, then the
// checksum of the type, length and payload bytes (8; record/checksum.h).
inline constexpr std::size_t RecordFrameBytes = 1 + 4 + 8;

// Appends one framed record to `out` with the checksum left zero (and, for
// a keyframe, its state hash too, written as zero by the caller):
// SealRecords fills them in, in the writing process, so that the match does
// not wait for the hashing; as `version` has them (an older one only to make
// files for tests).
void AppendUnsealed(std::string& out, RecordType type, std::string_view payload);
void SealRecords(char* records, std::size_t size, uint32_t version = FormatVersion);

}  // namespace vfoot::record
