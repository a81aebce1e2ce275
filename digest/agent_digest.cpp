/*
 * Reduces an agent to one SHA-256 digest of its files. AgentSha256 tries the interpreter command
 * first, then a folder, and hands whatever is left to FileSha256 as a single file. The command and
 * folder forms both become pairs of name and path, which NamedFilesSha256 hashes one by one and
 * joins through FilesSha256, so one unreadable file leaves the agent without a digest.
 */
#include "digest/agent_digest.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "config/interpreter_command.h"
#include "digest/sha256.h"

namespace vfoot::digest {

std::vector<std::filesystem::path> AgentFolderFiles(const std::filesystem::path& folder, std::size_t limit) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  std::filesystem::recursive_directory_iterator walk(folder, error), end;
  // Stops once limit + 1 files are held, enough to show that there are too many: with limit 2 the
  // walk ends at the third file.
  for (; !error && walk != end && files.size() <= limit; walk.increment(error)) {
    if (walk->is_directory(error) && walk->path().filename() == "__pycache__") {
      walk.disable_recursion_pending();
    } else if (walk->is_regular_file(error)) {
      files.push_back(walk->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

std::optional<std::string> NamedFilesSha256(const std::vector<std::pair<std::string, std::filesystem::path>>& files,
                                            std::string* problem) {
  std::vector<std::pair<std::string, std::string>> digests;
  for (const auto& [name, file] : files) {
    const auto digest = FileSha256(file, problem);
    if (!digest) return std::nullopt;
    digests.emplace_back(name, *digest);
  }
  return FilesSha256(std::move(digests));
}

}  // namespace

std::optional<std::string> ProgramFilesSha256(const std::vector<std::filesystem::path>& files, std::string* problem) {
  std::vector<std::pair<std::string, std::filesystem::path>> named;
  for (const auto& file : files) named.emplace_back(file.filename().string(), file);
  return NamedFilesSha256(named, problem);
}

std::optional<std::string> AgentSha256(const std::string& agent, std::string* problem) {
  std::error_code error;
  if (const auto command = ParseInterpreterCommand(agent)) {
    std::vector<std::filesystem::path> files;
    // Word 0 is skipped, and words that name no regular file, such as options, add nothing.
    for (std::size_t k = 1; k < command->Words.size(); ++k) {
      if (std::filesystem::is_regular_file(command->Words[k], error)) files.emplace_back(command->Words[k]);
    }
    return ProgramFilesSha256(files, problem);
  }
  if (!std::filesystem::is_directory(agent, error)) return FileSha256(agent, problem);
  std::vector<std::pair<std::string, std::filesystem::path>> named;
  // The largest limit for which limit + 1 still fits in size_t.
  for (const auto& file : AgentFolderFiles(agent, static_cast<std::size_t>(-2))) {
    // Relative names keep the digest the same when the folder is moved.
    named.emplace_back(file.lexically_relative(agent).string(), file);
  }
  return NamedFilesSha256(named, problem);
}

}  // namespace vfoot::digest
