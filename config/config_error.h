// Configuration failures and how the programs report them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vfoot {

class ConfigError : public std::runtime_error {
 public:
  enum class Kind {
    CannotOpen,  // the file could not be opened: nothing on stdout
    BadContent,  // "ERROR READING FILE" on stdout
  };
  // `folder`: where the file was looked for; named with the file when set.
  // `warnings`: the readers' warnings up to the failure (see Config).
  ConfigError(Kind kind, std::string file, int32_t line, std::string text, std::string reason,
              std::filesystem::path folder = {}, std::vector<std::string> warnings = {});

  Kind kind;
  std::string file;
  int32_t line;  // 0 when the failure concerns no particular line
  std::string text;
  std::string reason;
  std::filesystem::path folder;
  std::vector<std::string> warnings;
};

// The failure with the warnings that came before it, as one line without
// its line end and without a program's name (for a caller that names no
// program, such as the Python module).
std::string ConfigFailure(const ConfigError& error);

// The one diagnostic line of a failure, without its line end: the name of
// the program that prints it ("vfoot-match: ") and ConfigFailure.
std::string ConfigDiagnostic(const ConfigError& error);

// Writes the failure as every program reports it: for BadContent
// "ERROR READING FILE" (no line end) to `out`; in both cases one diagnostic
// line naming file, line, value text and reason to `err`. Warnings that
// came before the failure are joined to that line rather than printed as
// lines of their own: a failure is always exactly one line, and a warning
// (a cut line, a decimal point) is often its cause.
void ReportConfigError(const ConfigError& error, std::FILE* out = stdout, std::FILE* err = stderr);

// Prints each warning as a line of its own on `err` (a load that succeeded).
void ReportConfigWarnings(const std::vector<std::string>& warnings, std::FILE* err = stderr);

}  // namespace vfoot
