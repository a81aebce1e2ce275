/*
 * Turns the collected frames into the byte stream of a match page. PositionBits picks the position
 * scale, and PackFrames writes the x, y and heading columns body by body, followed by the lists of
 * label and caption changes. Neither the scale nor the frame and body counts are in the stream, so
 * a reader needs them from elsewhere. Bytes are copied in the machine's own order, which has to be
 * little-endian.
 */
#include "web/frame_packing.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace vfoot::web {

namespace {

constexpr double TwoPi = 6.283185307179586;

// Quantised x and y; NaN and values out of range come out clamped.
int32_t Quantise(double v, double scale, bool up) {
  // With 2 bits, 1.3 scales to 5.2 and becomes 5 rounded down or 6 rounded up.
  const double q = up ? std::ceil(v * scale) : std::floor(v * scale);
  // Written as a negation so that NaN, which fails any comparison, ends here too.
  if (!(q >= -32768.0)) return -32768;
  if (q > 32767.0) return 32767;
  return static_cast<int32_t>(q);
}

uint16_t HeadingSteps(double heading) {
  if (!std::isfinite(heading)) return 0;
  const double turns = heading / TwoPi;
  // Subtracting the floor brings negative headings into one turn: -pi/2 is -0.25 turns, then 0.75,
  // then 49152 steps. Just below a full turn the rounding can reach 65536, which the mask takes
  // back to 0.
  const double steps = std::nearbyint((turns - std::floor(turns)) * 65536.0);
  return static_cast<uint16_t>(static_cast<uint32_t>(steps) & 0xffffu);
}

template <typename T>
void Put(std::vector<unsigned char>& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // the page reads little-endian
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

// Starts at the finest scale and halves it until the largest finite coordinate fits: 200 gives 201
// * 256 = 51456, too large, then 201 * 128 = 25728, so 7 bits. At 0 bits it stops, and anything
// still too large is clamped by Quantise.
int32_t PositionBits(const MatchFrames& frames) {
  double extent = 0;
  for (const BodyFrame& b : frames.Bodies) {
    if (std::isfinite(b.X)) extent = std::max(extent, std::abs(b.X));
    if (std::isfinite(b.Y)) extent = std::max(extent, std::abs(b.Y));
  }
  int32_t bits = MaxPositionBits;
  // One unit of margin for the rounding direction.
  while (bits > 0 && (extent + 1) * std::ldexp(1.0, bits) > 32767.0) --bits;
  return bits;
}

void PackFrames(const MatchFrames& frames, int32_t bits, std::vector<unsigned char>& out) {
  const double scale = std::ldexp(1.0, bits);
  const int64_t count = frames.Frames();
  const int32_t bodies = frames.BodyCount();
  // The order of these columns is the order in the stream.
  const std::function<uint16_t(const BodyFrame&)> columns[] = {
      [&](const BodyFrame& b) { return static_cast<uint16_t>(Quantise(b.X, scale, false)); },
      [&](const BodyFrame& b) { return static_cast<uint16_t>(Quantise(b.Y, scale, true)); },
      [](const BodyFrame& b) { return HeadingSteps(b.Heading); },
  };
  out.reserve(out.size() + static_cast<std::size_t>(count * bodies * 6));
  for (const auto& column : columns) {
    for (int32_t i = 0; i < bodies; ++i) {
      uint16_t previous = 0;
      for (int64_t t = 0; t < count; ++t) {
        const uint16_t value = column(frames.Body(t, i));
        if (t % KeyframeSpacing == 0) previous = 0;
        // The difference wraps modulo 2^16 and the reader's addition wraps back: from -1 (65535)
        // to 2 it stores 3.
        Put<uint16_t>(out, static_cast<uint16_t>(value - previous));
        previous = value;
      }
    }
  }

  // Collected apart because the number of changes goes before them and is known only after the
  // loop.
  std::vector<unsigned char> labels;
  uint32_t changes = 0;
  for (int64_t t = 0; t < count; ++t) {
    for (int32_t i = 0; i < bodies; ++i) {
      const auto& label = frames.Body(t, i).Label;
      if (t > 0 && label == frames.Body(t - 1, i).Label) continue;
      Put<uint32_t>(labels, static_cast<uint32_t>(t));
      Put<uint8_t>(labels, static_cast<uint8_t>(i));
      labels.insert(labels.end(), label.begin(), label.end());
      ++changes;
    }
  }
  Put<uint32_t>(out, changes);
  out.insert(out.end(), labels.begin(), labels.end());

  std::vector<unsigned char> captions;
  changes = 0;
  for (int64_t t = 0; t < count; ++t) {
    const ClockFrame& c = frames.Clock[static_cast<std::size_t>(t)];
    if (t > 0 && c == frames.Clock[static_cast<std::size_t>(t - 1)]) continue;
    Put<uint32_t>(captions, static_cast<uint32_t>(t));
    // Written field by field, so no struct padding gets in: a caption change takes 18 bytes.
    Put<int16_t>(captions, c.Minutes);
    Put<int16_t>(captions, c.Seconds);
    Put<int16_t>(captions, c.Half);
    Put<int32_t>(captions, c.GoalsRight);
    Put<int32_t>(captions, c.GoalsLeft);
    ++changes;
  }
  Put<uint32_t>(out, changes);
  out.insert(out.end(), captions.begin(), captions.end());
}

}  // namespace vfoot::web
