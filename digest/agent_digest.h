// Which bytes an agent is, by one digest, whatever its form: a library, a
// Python file or program by its file's SHA-256; a Python agent's folder by
// the digest of its files' digests, each named by its place in the folder;
// an interpreter command (NAME=PATH ARGS...) by that of the files its
// arguments name, each by its file name (the interpreter is the machine's).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::digest {

// A Python agent's folder: every regular file in it, sorted, folders named
// __pycache__ left out; at most `limit` + 1 (more means too many).
std::vector<std::filesystem::path> AgentFolderFiles(const std::filesystem::path& folder, std::size_t limit);

// A program's files (the program, or the files an interpreter's arguments
// name), each named by its file name, as an interpreter command's digest.
std::optional<std::string> ProgramFilesSha256(const std::vector<std::filesystem::path>& files,
                                              std::string* problem = nullptr);

// The agent's digest (see above); nullopt when a file cannot be read, with
// the reason in `problem`.
std::optional<std::string> AgentSha256(const std::string& agent, std::string* problem = nullptr);

}  // namespace vfoot::digest
