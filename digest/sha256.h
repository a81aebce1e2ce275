// SHA-256 of a file, to name exactly which bytes played: the agent libraries
// of a recording, the entrants and match files of a tournament.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vfoot::digest {

// Lower-case hex digest of the file's bytes; nullopt when it cannot be read
// or is no regular file (a FIFO, a folder, a device: refused unread), and
// then `problem` (when given) says why ("not a regular file but a FIFO").
std::optional<std::string> FileSha256(const std::filesystem::path& path, std::string* problem = nullptr);

}  // namespace vfoot::digest
