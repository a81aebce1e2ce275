#include "options/path_checks.h"

#include <filesystem>
#include <system_error>

#include "config/find_file.h"

namespace vfoot::options {

CLI::Validator NotEmpty(const std::string& wanted) {
  return CLI::Validator(
      [wanted](std::string& text) { return text.empty() ? "needs " + wanted + ", not an empty name" : std::string(); },
      "", "");
}

std::string FileProblem(const std::string& path, const std::string& wanted) {
  if (path.empty()) return "needs " + wanted + ", not an empty name";
  std::error_code error;
  // What is there but is no such file (a folder, a FIFO) is for its reader
  // to refuse, saying what it is.
  if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
    return "no file " + FullPath(path).string();
  }
  return "";
}

}  // namespace vfoot::options
