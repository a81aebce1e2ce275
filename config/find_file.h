// Locating the system's files in a folder: the exact name first, then a
// case-insensitive match, so that folders made on case-insensitive file
// systems open.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vfoot {

// The path of `name` in `dir`: dir/name when it exists, otherwise the first
// entry of `dir` (in name order) whose name equals `name` ignoring ASCII
// case; nullopt when there is none.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& dir, const std::string& name);

}  // namespace vfoot
