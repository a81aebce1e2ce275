/*
 * Resolves file names against a folder and describes the paths found. A lookup tries the spelling
 * as given and scans the folder only when that fails, comparing names with ASCII letters folded.
 * File system errors are taken through error codes rather than thrown, so a folder that cannot be
 * listed simply yields no match.
 */
#include "config/find_file.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace vfoot {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> FindFile(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path exact = dir / name;
  // An error in this test also counts as not found and leads on to the scan.
  if (std::filesystem::exists(exact, ec)) return exact;

  // Directory order is arbitrary; sort so that the choice among several
  // case variants does not depend on the file system.
  std::vector<std::string> matches;
  // An error while opening or advancing ends the loop, and matches collected up to then are still
  // used.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualIgnoringAsciiCase(entry, name)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return std::nullopt;
  // Names compare by byte value, so capitals come before small letters: of "Arg.cfg" and "ARG.CFG"
  // the second wins, because 'R' sorts before 'r'.
  return dir / *std::min_element(matches.begin(), matches.end());
}

std::filesystem::path FileIn(const std::filesystem::path& dir, const std::string& name) {
  return FindFile(dir, name).value_or(dir / name);
}

std::filesystem::path FullPath(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return path;
  std::filesystem::path full;
  for (const auto& part : absolute) {
    // Rebuilding part by part turns "/a/./b" into "/a/b", with no need for the path to exist.
    if (part != ".") full /= part;
  }
  return full;
}

std::optional<std::string> IrregularFileKind(const std::filesystem::path& path) {
  using std::filesystem::file_type;
  std::error_code ec;
  switch (std::filesystem::status(path, ec).type()) {
    case file_type::directory: return "a directory";
    case file_type::fifo: return "a FIFO";
    case file_type::socket: return "a socket";
    case file_type::block: return "a block device";
    case file_type::character: return "a character device";
    case file_type::unknown: return "a file of unknown type";
    default: return std::nullopt;  // regular, missing, or not reachable
  }
}

}  // namespace vfoot
