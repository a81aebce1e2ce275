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

// Where a reader opens `name` in `dir`: FindFile's path, else dir/name as
// spelled, so that the open fails and its message names what is missing.
std::filesystem::path FileIn(const std::filesystem::path& dir, const std::string& name);

// `path` made absolute, its "." parts dropped, so that a message says which
// file it means; as given when the working directory cannot be known. ".."
// parts stay: dropping "dir/.." could name another file where dir is a link.
std::filesystem::path FullPath(const std::filesystem::path& path);

// What `path` is when it is there but no regular file ("a directory", "a
// FIFO", ...; links followed), nullopt otherwise. Opening a FIFO would wait
// for a writer, so readers refuse such a path before they open it.
std::optional<std::string> IrregularFileKind(const std::filesystem::path& path);

}  // namespace vfoot
