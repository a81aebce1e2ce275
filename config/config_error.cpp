#include "config/config_error.h"

#include <utility>

namespace vfoot {
namespace {

// "<file>:<line>: <reason>: "<text>"", parts left out when they are empty.
std::string Describe(ConfigError::Kind kind, const std::string& file, int32_t line, const std::string& text,
                     const std::string& reason) {
  if (kind == ConfigError::Kind::CannotOpen) return "cannot open " + file + ": " + reason;
  std::string message = file;
  if (line != 0) message += ":" + std::to_string(line);
  message += ": " + reason;
  if (!text.empty()) message += ": \"" + text + "\"";
  return message;
}

}  // namespace

ConfigError::ConfigError(Kind kind, std::string file, int32_t line, std::string text, std::string reason)
    : std::runtime_error(Describe(kind, file, line, text, reason)),
      kind(kind),
      file(std::move(file)),
      line(line),
      text(std::move(text)),
      reason(std::move(reason)) {}

void ReportConfigError(const ConfigError& error, std::FILE* out, std::FILE* err) {
  if (error.kind == ConfigError::Kind::BadContent) {
    std::fputs("ERROR READING FILE", out);
    std::fflush(out);
  }
  std::fprintf(err, "vfoot: %s\n", error.what());
  std::fflush(err);
}

}  // namespace vfoot
