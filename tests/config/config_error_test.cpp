/*
 * Checks the text ReportConfigError writes for a configuration that could not be read. Each table
 * row becomes one ConfigError, reported into two temporary files that take the place of standard
 * output and standard error, and both are then compared in full. Rows with BadContent expect the
 * marker on the first stream, while rows with CannotOpen expect that stream to stay empty.
 */
#include "config/config_error.h"

#include <gtest/gtest.h>

#include <errno.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vfoot {
namespace {

// Rewinds first because the report left the position at the end. The int keeps a 0xff byte
// distinct from EOF.
std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

struct ReportCase {
  ConfigError::Kind kind;
  // 0 when no single line is to blame: the expected message then has no number after the file
  // name.
  int32_t line;
  std::string text;
  std::string reason;
  std::string expectedOut;
  // Without the program's name, which the test puts in front.
  std::string expectedErr;
  std::string folder = "";
  // Only the first warning is quoted and the rest are counted: W1 and W2 give "after W1; and 1
  // more warnings".
  std::vector<std::string> warnings = {};
};

TEST(ReportConfigError, WritesStdoutMarkerAndOneDiagnosticLine) {
  const ReportCase cases[] = {
      {ConfigError::Kind::BadContent, 9, "2*(3+4", "value does not evaluate: '(' not closed", "ERROR READING FILE",
       "arg.cfg:9: value does not evaluate: '(' not closed: \"2*(3+4\"\n"},
      {ConfigError::Kind::BadContent, 0, "", "file has 21 lines, 22 needed", "ERROR READING FILE",
       "arg.cfg: file has 21 lines, 22 needed\n"},
      {ConfigError::Kind::CannotOpen, 0, "", "no such file", "", "cannot open arg.cfg: no such file\n"},
      // The folder looked in, and the value's control bytes escaped.
      {ConfigError::Kind::BadContent, 13, "4\x1b[2J", "value does not evaluate", "ERROR READING FILE",
       "/m/arg.cfg:13: value does not evaluate: \"4\\x1b[2J\"\n", "/m"},
      {ConfigError::Kind::CannotOpen, 0, "", "not a regular file but a FIFO", "",
       "cannot open /m/arg.cfg: not a regular file but a FIFO\n", "/m"},
      // Warnings before a failure join its one line.
      {ConfigError::Kind::BadContent, 3, "", "line has no '('", "ERROR READING FILE",
       "arg.cfg:3: line has no '(' (after W1; and 1 more warnings)\n", "", {"W1", "W2"}},
  };
  for (const ReportCase& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    ConfigError error(c.kind, "arg.cfg", c.line, c.text, c.reason, c.folder, c.warnings);
    ReportConfigError(error, out, err);
    EXPECT_EQ(Contents(out), c.expectedOut);
    // Named by the program that prints it: this test program here.
    EXPECT_EQ(Contents(err), std::string(program_invocation_short_name) + ": " + c.expectedErr);
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
}  // namespace vfoot
