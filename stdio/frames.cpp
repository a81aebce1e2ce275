/*
 * Turns the agent protocol's messages into bytes and back, in a packed binary form and a
 * line-based text form. The readers keep no state between calls: each call parses from the start
 * of the bytes given, so a caller appends what arrives and asks again until the result is
 * something other than Incomplete. The used length is set only on Complete, and the answers array
 * may be partly overwritten by a message that is refused later, so its content counts only then.
 * The request writer copies the snapshot whole in binary and picks single values out of it for
 * text.
 */
#include "stdio/frames.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace vfoot::stdio {
namespace {

constexpr uint32_t RequestKind = 1;
constexpr uint32_t AnswerKind = 2;
constexpr std::size_t AnswerHeadBytes = 20;  // length, kind, step, count
constexpr std::size_t RobotBytes = 25;       // number, turn, accel, label
constexpr std::size_t TextLineBytes = 256;
constexpr std::size_t HelloBytes = 64;
constexpr std::string_view HelloWord = "vfoot-agent";

// Little-endian fields, as the protocol has them, on any host.
template <typename T>
void Put(std::string& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

template <typename T>
T Take(const char* at) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, at, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

double BlockDouble(const WorldSnapshot& block, std::size_t offset) {
  // Going through Take copies the bytes first, so the offset need not be aligned for a double.
  return Take<double>(reinterpret_cast<const char*>(block.Data()) + offset);
}

void PutNumber(std::string& out, double value) {
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale; that fits in 32 characters.
  const auto result = std::to_chars(text, text + sizeof text, value);
  out += ' ';
  out.append(text, result.ptr);
}

void PutInteger(std::string& out, int64_t value) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out += ' ';
  out.append(text, result.ptr);
}

// Splits `line` at runs of spaces and tabs into at most `max` words; the
// count, or max + 1 when there are more.
std::size_t Words(std::string_view line, std::string_view* words, std::size_t max) {
  // The words are views into the line, so they last only as long as the caller's buffer stays
  // unchanged. A blank line gives 0.
  std::size_t n = 0, i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (n == max) return max + 1;
    words[n++] = line.substr(start, i - start);
  }
  return n;
}

template <typename T>
bool ParseInteger(std::string_view word, T& value) {
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12x" is refused, as is a number too large for T.
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

bool ParseNumber(std::string_view word, double& value) {
  // from_chars takes no leading plus sign, so one is dropped here. It does accept "inf" and "nan",
  // which leaves the check for finite values to the caller.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendLabel(std::string& out, const char* label) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (std::size_t k = 0; k < LabelBytes; ++k) {
    const auto c = static_cast<unsigned char>(label[k]);
    // A space or a backslash must be escaped too, as \x20 and \x5c: a bare space would split the
    // label into two words, and a bare backslash would read back as the start of an escape.
    if (c >= '!' && c <= '~' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
}

// A label word back into its bytes: at most five (the rest is cut), padded
// with spaces.
bool ParseLabel(std::string_view word, char* label) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c == '\\') {
      // An escape needs three more characters after the backslash, so a word ending in "\x4" is
      // refused before anything past its end is read.
      if (i + 3 >= word.size() || word[i + 1] != 'x') return false;
      const int high = HexDigit(word[i + 2]), low = HexDigit(word[i + 3]);
      if (high < 0 || low < 0) return false;
      c = static_cast<char>(high * 16 + low);
      i += 3;
    }
    // Bytes past the fifth are dropped, but the loop goes on, so a bad escape in the part cut off
    // still refuses the label.
    if (n < LabelBytes) label[n++] = c;
  }
  while (n < LabelBytes) label[n++] = ' ';
  return true;
}

// The next line of `bytes` from `at`: Complete with the line (without its
// end) and `at` past it; Incomplete without a line end yet; Flood when the
// line is longer than `limit`.
Reading NextLine(std::string_view bytes, std::size_t& at, std::string_view& line, std::size_t limit) {
  const std::size_t end = bytes.find('\n', at);
  // An unfinished line is already a flood once it passes the limit, so a program that never ends
  // its line is not waited for. A carriage return counts toward the limit.
  if (end == std::string_view::npos) return bytes.size() - at > limit ? Reading::Flood : Reading::Incomplete;
  if (end - at > limit) return Reading::Flood;
  line = bytes.substr(at, end - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  at = end + 1;
  return Reading::Complete;
}

// Marks robot `number` answered; false when it is not asked or answered twice.
bool Claim(int64_t number, int32_t first, int32_t last, bool* seen) {
  // The range test must come before the lookup, since number is whatever the program wrote and
  // indexes seen. Being 64 bits wide, it cannot wrap into the range.
  if (number < first || number > last || seen[number - first]) return false;
  seen[number - first] = true;
  return true;
}

Reading ReadBinaryAnswer(std::string_view bytes, int64_t tick, int32_t first, int32_t last, RobotAnswer* answers,
                         std::size_t& used) {
  const auto n = static_cast<std::size_t>(last - first + 1);
  const std::size_t total = AnswerHeadBytes + RobotBytes * n;
  if (bytes.size() < 4) return Reading::Incomplete;
  // The length field does not count itself: for 5 robots the total is 20 + 125 = 145 and the field
  // must say 141. It is tested as soon as its four bytes are there, so a wrong length is refused
  // without waiting for the rest.
  if (Take<uint32_t>(bytes.data()) != total - 4) return Reading::Malformed;
  if (bytes.size() < total) return Reading::Incomplete;
  const char* at = bytes.data();
  if (Take<uint32_t>(at + 4) != AnswerKind || Take<uint32_t>(at + 16) != n) return Reading::Malformed;
  if (Take<int64_t>(at + 8) != tick) return Reading::WrongTick;
  bool seen[1 << 12] = {};
  // The seen table has 4096 entries, and this test keeps Claim inside it.
  if (n > sizeof seen) return Reading::Malformed;
  for (std::size_t j = 0; j < n; ++j) {
    const char* robot = at + AnswerHeadBytes + RobotBytes * j;
    const int32_t number = Take<int32_t>(robot);
    if (!Claim(number, first, last, seen)) return Reading::Malformed;
    // Robots may answer in any order; the number, not the position in the message, picks the slot.
    RobotAnswer& answer = answers[number - first];
    answer.Turn = Take<double>(robot + 4);
    answer.Accel = Take<double>(robot + 12);
    answer.HasLabel = true;
    std::memcpy(answer.Label, robot + 20, LabelBytes);
  }
  used = total;
  return Reading::Complete;
}

Reading ReadTextAnswer(std::string_view bytes, int64_t tick, int32_t first, int32_t last, RobotAnswer* answers,
                       std::size_t& used) {
  const auto n = static_cast<std::size_t>(last - first + 1);
  std::size_t at = 0;
  // One word more than the longest valid line has, so a line with a surplus word is counted as
  // such and refused.
  std::string_view line, words[6];
  // Empty lines before the answer are nobody's business.
  do {
    if (const Reading r = NextLine(bytes, at, line, TextLineBytes); r != Reading::Complete) return r;
  } while (Words(line, words, 6) == 0);
  int64_t step = 0;
  if (Words(line, words, 6) != 2 || words[0] != "tick" || !ParseInteger(words[1], step)) return Reading::Malformed;
  const bool wrongTick = step != tick;
  bool seen[1 << 12] = {};
  if (n > sizeof seen) return Reading::Malformed;
  std::size_t answered = 0;
  for (;;) {
    // Running out of bytes here returns Incomplete and forgets the robots read so far; the next
    // call reads them again with a fresh seen table, so they do not count as answered twice.
    if (const Reading r = NextLine(bytes, at, line, TextLineBytes); r != Reading::Complete) return r;
    const std::size_t count = Words(line, words, 6);
    if (count == 1 && words[0] == "end") break;
    if (wrongTick) continue;  // read to its end, then say so
    int64_t number = 0;
    if (count < 4 || count > 5 || words[0] != "robot" || !ParseInteger(words[1], number) ||
        !Claim(number, first, last, seen)) {
      return Reading::Malformed;
    }
    RobotAnswer& answer = answers[number - first];
    // Set in both cases, because a caller may reuse the array and an old label flag would
    // otherwise survive.
    answer.HasLabel = count == 5;
    if (!ParseNumber(words[2], answer.Turn) || !ParseNumber(words[3], answer.Accel) ||
        (answer.HasLabel && !ParseLabel(words[4], answer.Label))) {
      return Reading::Malformed;
    }
    ++answered;
  }
  if (wrongTick) return Reading::WrongTick;
  // Claim lets no robot in twice, so an equal count means that each robot from first to last has
  // answered.
  if (answered != n) return Reading::Malformed;
  used = at;
  return Reading::Complete;
}

}  // namespace

Reading ReadHello(std::string_view bytes, Form& form, int& version, std::size_t& used) {
  std::size_t at = 0;
  std::string_view line, words[4];
  const Reading r = NextLine(bytes, at, line, HelloBytes);
  // What cannot become the hello is not a flood but no hello at all.
  if (r == Reading::Flood) return Reading::Malformed;
  if (r != Reading::Complete) {
    // Say so as soon as the first bytes cannot start a hello.
    const std::size_t n = std::min(bytes.size(), HelloWord.size());
    // "vfo" may still become a hello and waits for more; "hi" cannot and is refused at once,
    // without a line end.
    return bytes.substr(0, n) == HelloWord.substr(0, n) ? Reading::Incomplete : Reading::Malformed;
  }
  if (Words(line, words, 4) != 3 || words[0] != HelloWord || !ParseInteger(words[1], version)) return Reading::Malformed;
  // Compared before the form word, so another version is reported as such even when its third word
  // is unknown here.
  if (version != ProtocolVersion) return Reading::OtherVersion;
  if (words[2] == "binary") {
    form = Form::Binary;
  } else if (words[2] == "text") {
    form = Form::Text;
  } else {
    return Reading::Malformed;
  }
  used = at;
  return Reading::Complete;
}

void WriteRequest(Form form, int64_t tick, int team, int32_t first, int32_t last, const WorldSnapshot& block,
                  std::string& out) {
  out.clear();
  const int32_t n = last - first + 1;
  if (form == Form::Binary) {
    // Counts what follows the length field: kind 4, tick 8, team 4, robot count 4 and block size 4
    // make 24, then 4 bytes for each robot number and the block itself.
    const std::size_t length = 24 + 4 * static_cast<std::size_t>(n) + block.Size();
    Put<uint32_t>(out, static_cast<uint32_t>(length));
    Put<uint32_t>(out, RequestKind);
    Put<int64_t>(out, tick);
    Put<int32_t>(out, team);
    Put<uint32_t>(out, static_cast<uint32_t>(n));
    for (int32_t i = first; i <= last; ++i) Put<int32_t>(out, i);
    Put<uint32_t>(out, static_cast<uint32_t>(block.Size()));
    out.append(reinterpret_cast<const char*>(block.Data()), block.Size());
    return;
  }
  out += "tick";
  PutInteger(out, tick);
  out += " team";
  PutInteger(out, team);
  out += " robots";
  for (int32_t i = first; i <= last; ++i) PutInteger(out, i);
  out += "\nlimits";
  for (std::size_t offset : {VFOOT_MAX_SPEED_STEP_OFFSET, VFOOT_MAX_ACCEL_STEP_OFFSET, VFOOT_MAX_BRAKE_STEP_OFFSET,
                             VFOOT_MAX_TURN_STEP_OFFSET}) {
    PutNumber(out, BlockDouble(block, offset));
  }
  out += "\nfield";
  for (std::size_t offset : {VFOOT_FIELD_MIN_X_OFFSET, VFOOT_FIELD_MIN_Y_OFFSET, VFOOT_FIELD_MAX_X_OFFSET,
                             VFOOT_FIELD_MAX_Y_OFFSET, VFOOT_GOAL_MIN_Y_OFFSET, VFOOT_GOAL_MAX_Y_OFFSET}) {
    PutNumber(out, BlockDouble(block, offset));
  }
  out += '\n';
  for (int32_t i = 0; i < block.Count(); ++i) {
    // The record's distance from the start of the block, because BlockDouble takes offsets from
    // there.
    const std::size_t record = static_cast<std::size_t>(block.Record(i) - block.Data());
    out += "body";
    PutInteger(out, i);
    for (std::size_t offset : {VFOOT_REC_X_OFFSET, VFOOT_REC_Y_OFFSET, VFOOT_REC_SPEED_STEP_OFFSET,
                               VFOOT_REC_HEADING_OFFSET, VFOOT_REC_MASS_OFFSET, VFOOT_REC_RADIUS_OFFSET}) {
      PutNumber(out, BlockDouble(block, record + offset));
    }
    out += ' ';
    AppendLabel(out, block.Label(i));
    out += '\n';
  }
  out += "end\n";
}

Reading ReadAnswer(Form form, std::string_view bytes, int64_t tick, int32_t first, int32_t last,
                   RobotAnswer* answers, std::size_t& used) {
  // Past this test there is at least one robot, so the unsigned counts in both readers cannot
  // wrap.
  if (last < first) return Reading::Malformed;
  return form == Form::Binary ? ReadBinaryAnswer(bytes, tick, first, last, answers, used)
                              : ReadTextAnswer(bytes, tick, first, last, answers, used);
}

std::size_t MaxAnswerBytes(Form form, int32_t n) {
  const auto robots = static_cast<std::size_t>(n > 0 ? n : 0);
  // Five robots give 20 + 125 = 145 bytes in binary. In text they give 7 * 256 = 1792, the two
  // extra lines being the tick line and the end line.
  return form == Form::Binary ? AnswerHeadBytes + RobotBytes * robots : TextLineBytes * (robots + 2);
}

std::string LabelText(const char* label) {
  std::string text;
  AppendLabel(text, label);
  return text;
}

}  // namespace vfoot::stdio
