/*
 * Checks how the bytes of a configuration file become numbered, upper-cased stored lines, and what
 * happens when the file cannot be opened. The tests write small files into a scratch folder, call
 * ReadLines on a Config, look at its lines, name and warnings, and release the lines with
 * FreeLines. Many cases sit right at a limit: 149 characters to a stored line, 500 lines to a
 * file, and a line end split at the 4096th byte. The open failures are checked through the
 * ConfigError that ReadLines throws, one of them in a child process without root's rights.
 */
#include "config/config.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "config/config_error.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

using testing::ScratchFolder;

// Stored lines are numbered from 1, so the loop includes LineCount itself. Each line is copied
// into a string, which stays valid after FreeLines.
std::vector<std::string> StoredLines(Config& config) {
  std::vector<std::string> lines;
  for (int32_t n = 1; n <= config.LineCount; ++n) lines.emplace_back(ConfigLine(config, n));
  return lines;
}

// Takes the content through a real file, so that block reading is tested too. The lines are copied
// out before FreeLines releases them.
std::vector<std::string> ReadBack(const std::string& content) {
  ScratchFolder dir;
  dir.Write("arg.cfg", content);
  Config config;
  ReadLines(config, dir.path(), "arg.cfg");
  std::vector<std::string> lines = StoredLines(config);
  FreeLines(config);
  return lines;
}

std::string Chars(size_t n) { return std::string(n, 'x'); }
std::string Upper(size_t n) { return std::string(n, 'X'); }

// 40 lines of 100 characters, then 55 more: 4095 bytes, so that what
// follows begins at the 4096th byte, where a reader's block may end.
std::string UpToByte4095() {
  std::string text;
  // Each line takes 101 bytes with its newline: 40 * 101 + 55 = 4095.
  for (int i = 0; i < 40; ++i) text += Chars(100) + "\n";
  return text + Chars(55);
}
// The first element of `after` continues the unfinished line of 55 characters, and the others are
// lines of their own. {"", "Z"} therefore gives 42 lines: 40 full ones, the 55 characters alone,
// and Z. `after` must not be empty.
std::vector<std::string> UpperUpToByte4095(std::vector<std::string> after) {
  std::vector<std::string> lines(40, Upper(100));
  lines.push_back(Upper(55) + after.front());
  lines.insert(lines.end(), after.begin() + 1, after.end());
  return lines;
}

struct LineCase {
  const char* name;
  std::string content;
  std::vector<std::string> expected;
};

TEST(ReadLines, PiecesLineEndsAndCase) {
  // A stored line holds at most 149 characters, and a line end that comes after a full piece makes
  // one more, empty line. So 149 characters and a newline give 2 lines, 298 and a newline give 149
  // + 149 + 0, but 149 at the end of the file give just 1. CRLF counts as one line end, so 148
  // characters with CRLF are not cut.
  const LineCase cases[] = {
      {"empty file", "", {}},
      {"no final line end", "ab\ncd", {"AB", "CD"}},
      {"empty lines count", "\n\nx\n", {"", "", "X"}},
      {"CRLF", "ab\r\ncd\r\n", {"AB", "CD"}},
      {"lone CR stays", "a\rb\n", {"A\rB"}},
      {"CR last", "a\r", {"A\r"}},
      {"CRLF across byte 4096", UpToByte4095() + "\r\nz", UpperUpToByte4095({"", "Z"})},
      {"lone CR across byte 4096", UpToByte4095() + "\rq", UpperUpToByte4095({"\rQ"})},
      {"148 chars", Chars(148) + "\nz", {Upper(148), "Z"}},
      {"148 chars CRLF", Chars(148) + "\r\nz", {Upper(148), "Z"}},
      {"149 chars", Chars(149) + "\nz", {Upper(149), "", "Z"}},
      {"149 chars CRLF", Chars(149) + "\r\nz", {Upper(149), "", "Z"}},
      {"149 chars at end", Chars(149), {Upper(149)}},
      {"200 chars", Chars(200) + "\nz", {Upper(149), Upper(51), "Z"}},
      {"298 chars", Chars(298) + "\n", {Upper(149), Upper(149), ""}},
      {"only ASCII letters upper-cased", "az AZ 09 {|}~ \xe0\xff", {"AZ AZ 09 {|}~ \xe0\xff"}},
      {"Cyrillic bytes kept", "\xcf\xf0\xe8 \xd0\xbf\xd1\x80 pi", {"\xcf\xf0\xe8 \xd0\xbf\xd1\x80 PI"}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(ReadBack(c.content), c.expected) << c.name;
}

// Each physical line cut into several stored lines is warned about as
// "<stored line>:<its characters>:<stored lines made>", when it begins at or
// before the last line a reader takes.
TEST(ReadLines, WarnsAboutCutLinesUpToTheLastLineRead) {
  struct CutCase {
    const char* name;
    std::string content;
    // The number of the last stored line a reader takes, counted after cutting.
    int32_t last;
    std::vector<std::string> expected;
  };
  const CutCase cases[] = {
      {"148 chars", Chars(148) + "\nz", 22, {}},
      {"149 chars", Chars(149) + "\nz", 22, {"1:149:2"}},
      {"149 chars CRLF", Chars(149) + "\r\nz", 22, {"1:149:2"}},
      {"149 chars at end", Chars(149), 22, {}},
      {"two cut lines", Chars(200) + "\n" + Chars(300) + "\n", 22, {"1:200:2", "3:300:3"}},
      {"298 chars", Chars(298) + "\n", 22, {"1:298:3"}},
      {"cut after the last line read", "a\n" + Chars(200), 1, {}},
      {"cut on the last line read", "a\n" + Chars(200), 2, {"2:200:2"}},
  };
  const std::regex warning(R"(arg\.cfg:(\d+): warning: a line of (\d+) characters is read as (\d+) lines)");
  for (const CutCase& c : cases) {
    ScratchFolder dir;
    dir.Write("arg.cfg", c.content);
    Config config;
    ReadLines(config, dir.path(), "arg.cfg");
    // Has to come between ReadLines and FreeLines, as it works on the stored lines; its warnings
    // are read from config.Warnings.
    WarnAboutCutLines(config, c.last);
    std::vector<std::string> found;
    for (const std::string& w : config.Warnings) {
      std::smatch m;
      ASSERT_TRUE(std::regex_search(w, m, warning)) << w;
      found.push_back(m[1].str() + ":" + m[2].str() + ":" + m[3].str());
    }
    EXPECT_EQ(found, c.expected) << c.name;
    FreeLines(config);
  }
}

TEST(ReadLines, KeepsAtMost500Lines) {
  std::string text;
  for (int i = 1; i <= 500; ++i) text += "line " + std::to_string(i) + "\n";
  // Exactly 500 lines shows that the limit itself is allowed; with 501 the surplus line is dropped
  // without an error.
  for (const std::string& content : {text, text + "line 501\n"}) {
    std::vector<std::string> lines = ReadBack(content);
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.back(), "LINE 500");
  }
}

TEST(ReadLines, SecondFileReplacesTheFirst) {
  ScratchFolder dir;
  dir.Write("arg.cfg", "a\nb\nc\n");
  dir.Write("TEAM1.cfg", "t\n");
  Config config;
  ReadLines(config, dir.path(), "arg.cfg");
  EXPECT_EQ(config.LineCount, 3);
  FreeLines(config);
  ReadLines(config, dir.path(), "TEAM1.cfg");
  EXPECT_EQ(config.FileName, "TEAM1.cfg");
  EXPECT_EQ(StoredLines(config), std::vector<std::string>{"T"});
  FreeLines(config);
}

TEST(ReadLines, CaseInsensitiveFallbackKeepsTheGivenName) {
  ScratchFolder dir;
  // Only the upper-case name exists, so on a file system that tells case apart the exact name is
  // not found. FileName still keeps the spelling that was asked for.
  dir.Write("ARG.CFG", "v\n");
  Config config;
  ReadLines(config, dir.path(), "arg.cfg");
  EXPECT_EQ(config.FileName, "arg.cfg");
  EXPECT_EQ(StoredLines(config), std::vector<std::string>{"V"});
  FreeLines(config);
}

// Whatever reads the match folder learns why it cannot: the file or the
// folder is missing, or the folder named is a file of another kind.
TEST(ReadLines, WhatCannotBeOpenedThrowsCannotOpenWithTheReason) {
  ScratchFolder dir;
  dir.Write("plain", "");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  const struct {
    std::filesystem::path folder;
    std::string reason;
  } cases[] = {
      {dir.path(), "no such file"},
      {dir.path() / "gone", "no such folder"},
      {dir.path() / "plain", (dir.path() / "plain").string() + " is not a folder but a regular file"},
      {dir.path() / "fifo", (dir.path() / "fifo").string() + " is not a folder but a FIFO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Config config;
    try {
      ReadLines(config, c.folder, "TEAM2.cfg");
      // Reached only when ReadLines returns. It records a failure without leaving the test, so the
      // remaining folders are still tried.
      ADD_FAILURE() << "no exception";
    } catch (const ConfigError& e) {
      EXPECT_EQ(e.kind, ConfigError::Kind::CannotOpen);
      EXPECT_EQ(e.file, "TEAM2.cfg");
      // No line was read, so there is none to name.
      EXPECT_EQ(e.line, 0);
      EXPECT_EQ(e.reason, c.reason);
    }
  }
}

// What ReadLines of `name` in `dir` says as a user without the right to
// read it: root reads every file, so as root the read is made by a child
// that has given up root for the unprivileged user first. The reason, or
// "opened" when it read the file; nullopt when no such user can be had.
std::optional<std::string> ReasonAsUnprivileged(const std::filesystem::path& dir, const std::string& name) {
  // Shared by the direct call and the child. A failure of another kind gets a prefix, so it cannot
  // pass for the expected reason.
  const auto read = [&]() -> std::string {
    try {
      Config config;
      ReadLines(config, dir, name);
      return "opened";
    } catch (const ConfigError& e) {
      return e.kind == ConfigError::Kind::CannotOpen ? e.reason : "not CannotOpen: " + e.reason;
    }
  };
  if (::geteuid() != 0) return read();
  // The child's memory is its own after fork, so its answer has to come back through a pipe.
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    constexpr uid_t Nobody = 65534;
    // The order matters: groups and group id go first, because after setuid the process no longer
    // has the right to change them. If a step fails, the rest are skipped and the answer stays
    // empty.
    std::string reason = ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0 ? read() : "";
    (void)!::write(channel[1], reason.data(), reason.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string reason;
  char buffer[256];
  // Reads until the child's end closes. This ends only because the parent has closed its own copy
  // of the writing end.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Empty means that the child could not change its user or sent nothing, which the caller treats
  // as a reason to skip.
  if (reason.empty()) return std::nullopt;
  return reason;
}

TEST(ReadLines, UnreadableFileThrowsCannotOpenWithSystemError) {
  ScratchFolder dir;
  dir.Write("arg.cfg", "x\n");
  // Others may still pass through the folder, so that the refusal comes from the file's own mode
  // and not from the folder.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
  // Takes the owner's right away too, since without root the test reads the file as its owner.
  std::filesystem::permissions(dir.path() / "arg.cfg", std::filesystem::perms::none);
  const std::optional<std::string> reason = ReasonAsUnprivileged(dir.path(), "arg.cfg");
  if (!reason) GTEST_SKIP() << "no unprivileged user to read as";
  EXPECT_EQ(*reason, "Permission denied");
}

}  // namespace
}  // namespace vfoot
