// The configuration line store: a file read into numbered, upper-cased lines,
// plus the working stacks of the expression evaluator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vfoot {

inline constexpr int32_t MaxConfigLines = 500;
inline constexpr int32_t EvaluatorStackSize = 30;

// Why a reader refused its file: the stored line number (1-based, 0 when no
// particular line), the value text, and a short reason.
struct ConfigFailure {
  int32_t Line = 0;
  std::string Text;
  std::string Reason;
};

struct Config {
  // The stored lines, each one owned text; readers may cut a line into
  // zero-terminated pieces in place.
  std::vector<std::string> Lines;
  int32_t LineCount = 0;
  int32_t OpStack[EvaluatorStackSize] = {};
  int32_t Depth = 0;
  double ValueStack[EvaluatorStackSize] = {};

  // Diagnostics only: the file last read, the folder it was looked for in,
  // and the last reader failure.
  std::string FileName;
  std::filesystem::path Folder;
  ConfigFailure Failure;
  // Physical lines of the file last read that were cut into several stored
  // lines: the first stored line, the characters, the stored lines made.
  struct CutLine {
    int32_t Line;
    std::size_t Length;
    int32_t Pieces;
  };
  std::vector<CutLine> CutLines;
  // Warnings about the files read so far (what is read differs from what a
  // reader of the file would expect), each one line naming file and line.
  std::vector<std::string> Warnings;
};

// Reads file `name` from `dir` into the store (exact name first, else a
// case-insensitive match in `dir`). Throws ConfigError (CannotOpen) when the
// file cannot be opened. Lines of an earlier file must have been freed.
void ReadLines(Config& config, const std::filesystem::path& dir, const std::string& name);

// Stores `text` as ReadLines stores the file `name`; `folder` only names
// the file in messages (where the text came from).
void StoreLines(Config& config, std::string_view text, const std::string& name,
                const std::filesystem::path& folder = {});

// Releases the text of lines 1..LineCount (LineCount stays).
void FreeLines(Config& config);

// "<folder>/<file>:<line>: warning: <text>" (the line left out when 0), with
// the bytes of `text` that a terminal would act on escaped, added to
// config.Warnings.
void Warn(Config& config, int32_t line, const std::string& text);

// Warns about every cut line that begins at or before stored line `last`:
// the lines after it count further down than they stand in the file, which
// matters only to the lines a reader takes.
void WarnAboutCutLines(Config& config, int32_t last);

// Line n (1-based) of the store; n must be in 1..LineCount.
inline char* ConfigLine(Config& config, int32_t n) { return config.Lines[n - 1].data(); }

}  // namespace vfoot
