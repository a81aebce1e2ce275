// SHA-256 of a file, to name exactly which bytes played: the agent libraries
// of a recording, the entrants and match files of a tournament.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vfoot::digest {

// Lower-case hex digest of the file's bytes; nullopt when it cannot be read
// or is no regular file (a FIFO, a folder, a device: refused unread), and
// then `problem` (when given) says why ("not a regular file but a FIFO").
std::optional<std::string> FileSha256(const std::filesystem::path& path, std::string* problem = nullptr);

// Lower-case hex digest of `bytes` (a file read once and kept, such as the
// sealed copy of an agent library); nullopt when no digest is available.
std::optional<std::string> BytesSha256(std::string_view bytes);

// The digest of several files (a folder's, or a script's with its
// interpreter's arguments): of the lines "HEX  NAME\n", one per file, sorted
// by name, as sha256sum prints them. One file alone is named by its own
// digest. nullopt when no digest is available.
std::optional<std::string> FilesSha256(std::vector<std::pair<std::string, std::string>> namesAndDigests);

}  // namespace vfoot::digest
