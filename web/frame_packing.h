// The per-tick data of a match page in a compact binary form that the
// page's script unpacks: quantised, delta-coded 16-bit columns, then the
// label and caption changes. Little-endian throughout.
#pragma once

#include <cstdint>
#include <vector>

#include "web/match_frames.h"

namespace vfoot::web {

// Positions are stored in steps of 2^-bits field units, x rounded down and
// y rounded up: the view's pixel (trunc(HalfSpan + x), trunc(Height - y))
// is then the one the exact position gives. The finest step whose
// quantised values all fit 16 bits, at most MaxPositionBits.
inline constexpr int32_t MaxPositionBits = 8;

// Every this many frames a column holds its whole value instead of a
// difference, so that the page finds any tick's value with a few additions
// and never has to sum a whole column before it can draw.
inline constexpr int32_t KeyframeSpacing = 1024;
int32_t PositionBits(const MatchFrames& frames);

// Layout, with F frames and B bodies:
//   int16 x[B][F], int16 y[B][F], uint16 heading[B][F]: each column delta
//     coded modulo 2^16, frames that are multiples of KeyframeSpacing
//     against 0 (whole values); heading in steps of 2pi / 65536, rounded to
//     nearest;
//   uint32 n, then n label changes {uint32 frame, uint8 body, 5 bytes}
//     (frame 0 holds every body's label);
//   uint32 m, then m caption changes {uint32 frame, int16 minutes,
//     int16 seconds, int16 half, int32 goals right, int32 goals left}.
void PackFrames(const MatchFrames& frames, int32_t bits, std::vector<unsigned char>& out);

}  // namespace vfoot::web
