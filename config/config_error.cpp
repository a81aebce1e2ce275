/*
 * Turns a configuration failure into the text that is printed. The ConfigError constructor
 * composes the message once, through Describe, and also keeps its parts as fields. ConfigFailure
 * joins earlier warnings to that message, ConfigDiagnostic puts the program name in front, and
 * ReportConfigError prints the result. Warnings of a successful load go through
 * ReportConfigWarnings instead.
 */
#include "config/config_error.h"

#include <errno.h>

#include <utility>

#include "config/printable.h"

namespace vfoot {
namespace {

// The messages name the program that prints them, whichever program reads
// a configuration.
std::string Speaker() { return std::string(program_invocation_short_name) + ": "; }

// "<file>:<line>: <reason>: "<text>"", parts left out when they are empty;
// the file with its folder when that is known. Text from the file is shown
// with its control bytes escaped.
std::string Describe(ConfigError::Kind kind, const std::string& file, int32_t line, const std::string& text,
                     const std::string& reason, const std::filesystem::path& folder) {
  const std::string where = Printable(folder.empty() ? file : (folder / file).string());
  std::string message;
  // Line and text are dropped in this form, so the reason has to carry the whole explanation.
  if (kind == ConfigError::Kind::CannotOpen) {
    message.append("cannot open ").append(where).append(": ").append(reason);
    return message;
  }
  message = where;
  if (line != 0) message.append(":").append(std::to_string(line));
  message.append(": ").append(Printable(reason));
  if (!text.empty()) message.append(": \"").append(Printable(text)).append("\"");
  return message;
}

}  // namespace

// The base class is initialized first, so Describe reads the parameters before the moves below
// empty them. Changing a field later does not alter what().
ConfigError::ConfigError(Kind kind, std::string file, int32_t line, std::string text, std::string reason,
                         std::filesystem::path folder, std::vector<std::string> warnings)
    : std::runtime_error(Describe(kind, file, line, text, reason, folder)),
      kind(kind),
      file(std::move(file)),
      line(line),
      text(std::move(text)),
      reason(std::move(reason)),
      folder(std::move(folder)),
      warnings(std::move(warnings)) {}

void ReportConfigError(const ConfigError& error, std::FILE* out, std::FILE* err) {
  if (error.kind == ConfigError::Kind::BadContent) {
    // Without a line end the marker could linger in the buffer; flushing puts it ahead of the
    // diagnostic when both streams share a destination.
    std::fputs("ERROR READING FILE", out);
    std::fflush(out);
  }
  std::fprintf(err, "%s\n", ConfigDiagnostic(error).c_str());
  std::fflush(err);
}

std::string ConfigFailure(const ConfigError& error) {
  std::string line = error.what();
  if (!error.warnings.empty()) {
    // Only the first warning is quoted: three of them give "(after <first>; and 2 more warnings)".
    line.append(" (after ").append(error.warnings.front());
    if (error.warnings.size() > 1) {
      line.append("; and ").append(std::to_string(error.warnings.size() - 1)).append(" more warnings");
    }
    line.append(")");
  }
  return line;
}

std::string ConfigDiagnostic(const ConfigError& error) { return Speaker() + ConfigFailure(error); }

void ReportConfigWarnings(const std::vector<std::string>& warnings, std::FILE* err) {
  for (const std::string& warning : warnings) std::fprintf(err, "%s%s\n", Speaker().c_str(), warning.c_str());
  std::fflush(err);
}

}  // namespace vfoot
