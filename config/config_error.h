// Configuration failures and how the programs report them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vfoot {

class ConfigError : public std::runtime_error {
 public:
  enum class Kind {
    CannotOpen,  // the file could not be opened: nothing on stdout
    BadContent,  // "ERROR READING FILE" on stdout
  };
  ConfigError(Kind kind, std::string file, int32_t line, std::string text, std::string reason);

  Kind kind;
  std::string file;
  int32_t line;  // 0 when the failure concerns no particular line
  std::string text;
  std::string reason;
};

// Writes the failure as every program reports it: for BadContent
// "ERROR READING FILE" (no line end) to `out`; in both cases one diagnostic
// line naming file, line, value text and reason to `err`.
void ReportConfigError(const ConfigError& error, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace vfoot
