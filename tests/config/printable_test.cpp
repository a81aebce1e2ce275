/*
 * Checks Printable against a table of raw byte strings: control bytes and bytes that are not valid
 * UTF-8 come out as \x and two hex digits, and a backslash is doubled.
 */
#include "config/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace vfoot {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOn) {
  struct Case {
    const char* name;
    // A std::string, so that the zero-byte case can pass an explicit length of 3 and keep its NUL.
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain ASCII", "Width (400)", "Width (400)"},
      {"escape sequence", "4\x1b[31m", "4\\x1b[31m"},
      {"tab, CR, DEL", "a\tb\rc\x7f", "a\\x09b\\x0dc\\x7f"},
      {"zero byte", std::string("a\0b", 3), "a\\x00b"},
      {"backslash doubled", "BMP\\field", "BMP\\\\field"},
      {"UTF-8 Cyrillic kept", "\xd0\xbf\xd1\x80", "\xd0\xbf\xd1\x80"},
      {"UTF-8 C1 control (CSI)", "\xc2\x9b" "31m", "\\xc2\\x9b31m"},
      {"8-bit code page byte", "\xcf\xf0", "\\xcf\\xf0"},
      {"cut sequence", "\xe2\x82", "\\xe2\\x82"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace vfoot
