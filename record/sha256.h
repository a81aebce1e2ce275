// SHA-256 of a file, to name exactly which agent library played a match.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vfoot::record {

// Lower-case hex digest of the file's bytes; nullopt when it cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& path);

}  // namespace vfoot::record
