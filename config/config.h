// The configuration line store: a file read into numbered, upper-cased lines,
// plus the working stacks of the expression evaluator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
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

  // Diagnostics only: the file last read and the last reader failure.
  std::string FileName;
  ConfigFailure Failure;
};

// Reads file `name` from `dir` into the store (exact name first, else a
// case-insensitive match in `dir`). Throws ConfigError (CannotOpen) when the
// file cannot be opened. Lines of an earlier file must have been freed.
void ReadLines(Config& config, const std::filesystem::path& dir, const std::string& name);

// Releases the text of lines 1..LineCount (LineCount stays).
void FreeLines(Config& config);

// Line n (1-based) of the store; n must be in 1..LineCount.
inline char* ConfigLine(Config& config, int32_t n) { return config.Lines[n - 1].data(); }

}  // namespace vfoot
