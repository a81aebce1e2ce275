// The agent protocol's messages: what each reader makes of whole, partial
// and wrong messages in both forms, and that a request carries the block
// exactly.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "stdio/frames.h"
#include "tests/agents/small_world.h"

namespace vfoot::stdio {
namespace {

using vfoot::testing::SmallWorld;

// Feeds hand-made byte strings to ReadAnswer and ReadHello and takes apart what WriteRequest
// produces, with no process or pipe involved. Put and BinaryAnswer assemble a sound binary frame,
// and Cut and Patched spoil one, so that a case differs from a good message in one known place.
// The binary and text samples carry the same numbers, which lets one parameterised test check both
// forms.
template <typename T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  // Copies the value's bytes in the machine's own order and without padding, so consecutive calls
  // lay fields directly side by side.
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// A binary answer for robots first..last at `tick`, robot i answering
// (i / 10, -i / 100) and label "Ri".
std::string BinaryAnswer(int64_t tick, int32_t first, int32_t last, uint32_t kind = 2) {
  std::string a;
  const uint32_t n = static_cast<uint32_t>(last - first + 1);
  // The length leaves out its own four bytes. The 16 are kind, tick and count (4 + 8 + 4), and the
  // 25 are robot, two doubles and label (4 + 16 + 5), so three robots give 91.
  Put<uint32_t>(a, 16 + 25 * n);
  Put<uint32_t>(a, kind);
  Put<int64_t>(a, tick);
  Put<uint32_t>(a, n);
  for (int32_t i = last; i >= first; --i) {  // any order
    Put<int32_t>(a, i);
    Put<double>(a, i / 10.0);
    Put<double>(a, -i / 100.0);
    // Dots fill the label to exactly five bytes: robot 1 becomes "R1...". The count would wrap
    // below zero for a number of more than four digits.
    a += "R" + std::to_string(i) + std::string(4 - std::to_string(i).size(), '.');
  }
  return a;
}

struct Case {
  const char* name;
  Form form;
  std::string bytes;
  Reading expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// case's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AnswerReading : public ::testing::TestWithParam<Case> {};

TEST_P(AnswerReading, SaysWhatTheBytesAre) {
  const Case& c = GetParam();
  RobotAnswer answers[3];
  std::size_t used = 0;
  EXPECT_EQ(ReadAnswer(c.form, c.bytes, 7, 1, 3, answers, used), c.expected);
  if (c.expected == Reading::Complete) {
    for (int32_t i = 1; i <= 3; ++i) {
      // Answers are stored by robot, not by arrival: the binary frame lists 3, 2, 1 and the text
      // 3, 1, 2. The doubles must match exactly.
      EXPECT_EQ(answers[i - 1].Turn, i / 10.0);
      EXPECT_EQ(answers[i - 1].Accel, -i / 100.0);
    }
  }
}

std::string Cut(std::string s, std::size_t n) { return s.substr(0, s.size() - n); }
std::string Patched(std::string s, std::size_t at, char c) {
  s[at] = c;
  return s;
}

// Covers the freedoms of the form in one message: robots out of order, one without a label, a CRLF
// line end, repeated blanks, a tab, a plus sign and an escaped space.
const std::string Text = "tick 7\nrobot 3 0.3 -0.03 R3\nrobot 1 0.1 -0.01\r\nrobot 2   +0.2\t-0.02 ab\\x20c\nend\n";

// Every case asks for tick 7 and robots 1 to 3, so the only right binary length is 91. Any other
// length is malformed at once instead of making the reader wait for more bytes, which is also how
// plain text sent as binary is caught. Robots 2 to 4 have the right length and fail on their
// numbers. In the text form a bad line is refused before "end" arrives, and 300 characters without
// a line end count as a flood, not as an incomplete message.
INSTANTIATE_TEST_SUITE_P(
    Forms, AnswerReading,
    ::testing::Values(
        Case{"binary_whole", Form::Binary, BinaryAnswer(7, 1, 3), Reading::Complete},
        Case{"binary_cut_short", Form::Binary, Cut(BinaryAnswer(7, 1, 3), 1), Reading::Incomplete},
        Case{"binary_length_only", Form::Binary, BinaryAnswer(7, 1, 3).substr(0, 4), Reading::Incomplete},
        Case{"binary_wrong_length", Form::Binary, Patched(BinaryAnswer(7, 1, 3), 0, 90), Reading::Malformed},
        Case{"binary_garbage", Form::Binary, "Hello, I am a bot\n", Reading::Malformed},
        Case{"binary_wrong_kind", Form::Binary, BinaryAnswer(7, 1, 3, 1), Reading::Malformed},
        Case{"binary_wrong_tick", Form::Binary, BinaryAnswer(8, 1, 3), Reading::WrongTick},
        Case{"binary_other_robots", Form::Binary, BinaryAnswer(7, 2, 4), Reading::Malformed},
        Case{"text_whole", Form::Text, Text, Reading::Complete},
        Case{"text_after_empty_lines", Form::Text, "\n\r\n" + Text, Reading::Complete},
        Case{"text_cut_short", Form::Text, Cut(Text, 1), Reading::Incomplete},
        Case{"text_wrong_tick", Form::Text, "tick 6\nrobot 1 0 0\nend\n", Reading::WrongTick},
        Case{"text_missing_robot", Form::Text, "tick 7\nrobot 1 0.1 -0.01\nend\n", Reading::Malformed},
        Case{"text_robot_twice", Form::Text, "tick 7\nrobot 1 0 0\nrobot 1 0 0\nrobot 2 0 0\nend\n",
             Reading::Malformed},
        Case{"text_robot_not_asked", Form::Text, "tick 7\nrobot 4 0 0\n", Reading::Malformed},
        Case{"text_not_a_number", Form::Text, "tick 7\nrobot 1 fast 0\n", Reading::Malformed},
        Case{"text_bad_escape", Form::Text, "tick 7\nrobot 1 0 0 a\\x2\n", Reading::Malformed},
        Case{"text_garbage", Form::Text, "hello\n", Reading::Malformed},
        Case{"text_endless_line", Form::Text, "tick 7\n" + std::string(300, 'x'), Reading::Flood}));

TEST(AnswerReading, TextLabelsAreUnescapedPaddedAndCutAndMayBeLeftOut) {
  RobotAnswer answers[3];
  std::size_t used = 0;
  ASSERT_EQ(ReadAnswer(Form::Text, Text + "more", 7, 1, 3, answers, used), Reading::Complete);
  // The bytes after "end" belong to the next message and must not be counted as used.
  EXPECT_EQ(used, Text.size());
  EXPECT_FALSE(answers[0].HasLabel);
  EXPECT_EQ(std::string(answers[1].Label, 5), "ab c ");
  EXPECT_EQ(std::string(answers[2].Label, 5), "R3   ");
  const std::string longLabel = "tick 7\nrobot 1 0 0 abcdefg\nrobot 2 0 0\nrobot 3 0 0\nend\n";
  ASSERT_EQ(ReadAnswer(Form::Text, longLabel, 7, 1, 3, answers, used), Reading::Complete);
  EXPECT_EQ(std::string(answers[0].Label, 5), "abcde");
  // The way back: a backslash, a space and a control byte are written as hex escapes, so a label
  // stays one word on its line.
  EXPECT_EQ(LabelText("a\\ \x01z"), "a\\x5c\\x20\\x01z");
}

TEST(HelloReading, TellsTheFormAndRefusesOtherVersions) {
  // Starts as the form the first greeting does not name, so reading Text proves that the reader
  // set it.
  Form form = Form::Binary;
  int version = 0;
  std::size_t used = 0;
  EXPECT_EQ(ReadHello("vfoot-agent 1 text\nrest", form, version, used), Reading::Complete);
  EXPECT_EQ(form, Form::Text);
  EXPECT_EQ(used, 19u);
  EXPECT_EQ(ReadHello("vfoot-agent 1 binary\r\n", form, version, used), Reading::Complete);
  EXPECT_EQ(form, Form::Binary);
  EXPECT_EQ(ReadHello("vfoot-ag", form, version, used), Reading::Incomplete);
  EXPECT_EQ(ReadHello("vfoot-agent 2 binary\n", form, version, used), Reading::OtherVersion);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(ReadHello("vfoot-agent 1 morse\n", form, version, used), Reading::Malformed);
  EXPECT_EQ(ReadHello("GET / HTTP/1.1", form, version, used), Reading::Malformed);  // at once, no line end needed
  // No line end has come, yet a greeting this long is refused instead of being waited on.
  EXPECT_EQ(ReadHello("vfoot-agent " + std::string(100, '1'), form, version, used), Reading::Malformed);
}

// The text request gives every number of the block so that it reads back as
// the same double; the binary one is the block itself.
TEST(RequestWriting, CarriesTheBlockExactlyInBothForms) {
  SmallWorld world(5);
  // The sum is 0.30000000000000004, which takes 17 significant digits to read back as the same
  // double.
  world.State.Bodies[1].X = 0.1 + 0.2;  // not the double nearest 0.3
  std::memcpy(world.State.Bodies[2].Label, "a b\\\x7f", 5);
  world.Fill();
  std::string out;
  WriteRequest(Form::Binary, 9, 2, 3, 4, world.Block, out);
  // The 36 bytes ahead of the block include eight for the numbers of robots 3 and 4.
  ASSERT_EQ(out.size(), 4 + 24 + 8 + world.Block.Size());
  EXPECT_EQ(std::memcmp(out.data() + out.size() - world.Block.Size(), world.Block.Data(), world.Block.Size()), 0);

  // Reuses the string that holds the binary request: the writer has to replace its content, or the
  // first line below would not match.
  WriteRequest(Form::Text, 9, 2, 3, 4, world.Block, out);
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "tick 9 team 2 robots 3 4");
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("limits ", 0), 0u) << line;
  std::getline(lines, line);
  EXPECT_EQ(line, "field -150 0 150 300 100 200");
  std::string word, label;
  int index = 0;
  double x = 0;
  lines >> word >> index;
  EXPECT_EQ(word, "body");
  EXPECT_EQ(index, 0);
  // Extraction stops in the middle of a line, so this drops the rest of body 0 before body 1 is
  // read.
  std::getline(lines, line);
  lines >> word >> index >> x;
  EXPECT_EQ(x, 0.1 + 0.2);
  std::getline(lines, line);
  std::getline(lines, line);
  // The label is the last word of body 2's line. Its own space is escaped, so the last blank in
  // the line is the one before it.
  EXPECT_EQ(line.substr(line.rfind(' ') + 1), "a\\x20b\\x5c\\x7f");
  EXPECT_EQ(out.substr(out.size() - 4), "end\n");
}

}  // namespace
}  // namespace vfoot::stdio
