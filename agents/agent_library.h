// Thin layer over the platform's dynamic loader: opening an agent library by
// explicit path and looking up its entry point, with the loader's own words
// for every failure.
#pragma once

#include <filesystem>
#include <string>

namespace vfoot {

// Opens the library at `path` (always as a path, never through the library
// search), resolving every symbol now and keeping them local to it. Returns
// the handle, or nullptr with the loader's message in `problem`.
void* OpenLibrary(const std::filesystem::path& path, std::string& problem);

// Address of the exported function `name` in `library`, or nullptr with the
// loader's message in `problem`; also nullptr when `name` is a variable
// ("LIB: Team1_Agent is a variable, not a function").
void* FindEntry(void* library, const char* name, std::string& problem);

}  // namespace vfoot
