// Text from outside (file contents, file names) as it may be shown on a
// terminal: a terminal acts on control bytes, so a diagnostic that quotes a
// bad file must not pass them on.
#pragma once

#include <string>
#include <string_view>

namespace vfoot {

// `text` with every byte that is not printable written as \xNN (two hex
// digits) and a backslash as \\. Printable: ASCII 0x20..0x7e, and
// well-formed UTF-8 sequences of characters from U+00A0 up (not the C1
// controls U+0080..U+009F, which terminals act on too).
std::string Printable(std::string_view text);

}  // namespace vfoot
