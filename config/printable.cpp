/*
 * Turns arbitrary bytes into text that a terminal shows rather than obeys. Printable scans from
 * the left and, at a byte outside printable ASCII, asks PrintableSequence whether a whole
 * character starts there. If none does, it escapes that one byte and tries again at the next, so a
 * broken sequence never swallows valid text behind it.
 */
#include "config/printable.h"

#include <cstdint>

namespace vfoot {
namespace {

// Length of the well-formed UTF-8 sequence of a character from U+00A0 up
// at `text[i]`, or 0.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  std::size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, code = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before the loop reads past it.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i + k) & 0x3fu);
  }
  // Overlong forms, surrogates, beyond U+10FFFF, and the C1 controls.
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // C2 9B decodes to 0x9b, a C1 control, and E0 80 AF to 0x2f, below the 0x800 that three bytes
  // require: both give 0.
  if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff || code < 0xa0) return 0;
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  static const char* const digits = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c == '\\') {
      shown += "\\\\";
      ++i;
    } else if (c >= 0x20 && c <= 0x7e) {
      shown += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = PrintableSequence(text, i)) {
      shown.append(text.substr(i, n));
      i += n;
    } else {
      shown += "\\x";
      shown += digits[c >> 4];
      shown += digits[c & 0xfu];
      ++i;
    }
  }
  return shown;
}

}  // namespace vfoot
