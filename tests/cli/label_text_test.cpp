// Labels as the exports write them: one escape for every byte that is not
// printable ASCII, nothing dropped but the zero bytes that end a label.
#include <gtest/gtest.h>

#include "cli/tick_export.h"

namespace vfoot::cli {
namespace {

TEST(LabelText, EscapesEveryByteThatIsNotPrintableAsciiAndKeepsTheRest) {
  const struct {
    const char label[6];
    const char* text;
  } cases[] = {
      {"Back", "Back"},
      {"12345", "12345"},
      {"", ""},
      {"M\0ne!", "M\\x00ne!"},                // a zero byte inside is no end
      {"\xe9t\xe9", "\\xe9t\\xe9"},           // Latin-1 bytes, as the pictures draw them
      {"a\\b", "a\\x5cb"},                    // the escape character itself
      {"\x1b[2J", "\\x1b[2J"},                // what a terminal would act on
      {"\"q\",", "\"q\","},                   // JSON and CSV quote these themselves
  };
  for (const auto& c : cases) EXPECT_EQ(LabelText(c.label), c.text) << c.text;
}

}  // namespace
}  // namespace vfoot::cli
