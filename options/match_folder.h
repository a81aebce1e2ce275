// Match folders as the programs name them: absolute in every message, and
// the default match that comes with vfoot (where an installed copy keeps it,
// relative to the program so that an unpacked package works from wherever it
// lies; in the build tree, the folder the build assembles).
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::options {

// `path` in its normal form without a trailing separator: "a/b/" names b,
// as "a/b" does.
std::filesystem::path WithoutTrailingSeparator(const std::filesystem::path& path);

// `dir` made absolute and normal, without a trailing separator, so that a
// message says which folder was looked in ("." says nothing).
std::string AbsoluteFolder(const std::string& dir);

// The folders a default match is looked for in, in order: the share folder
// beside this program's installation, then the build tree's match folder.
std::vector<std::filesystem::path> DefaultMatchCandidates();

// The first candidate that holds an "arg.cfg", or nullopt.
std::optional<std::filesystem::path> FindDefaultMatch();

// The options that name a match folder, as AddMatchFolder adds them.
struct MatchFolderOptions {
  CLI::Option* Positional = nullptr;  // DIR; none where the positionals mean something else
  CLI::Option* Named = nullptr;       // --match DIR (and today's other spellings)
  CLI::Option* Default = nullptr;     // --default-match
};

// Adds the match folder the one way every program names it: DIR as a
// positional (unless `positional` is false: a program whose positionals are
// something else), --match DIR with `aliases` (older spellings kept, such as
// "--dir"), and the flag --default-match (the default match that comes with
// vfoot; `defaultUse` says what the program does with it). The three
// exclude one another and an empty name is refused.
MatchFolderOptions AddMatchFolder(CLI::App& app, std::string& dir, bool& defaultMatch, const std::string& dirHelp,
                                  const std::string& defaultUse, bool positional = true,
                                  const std::string& aliases = "");

// After parsing: when `flag` is set, `dir` becomes the default match. When
// none is found, prints where `program` looked and returns exit status 1.
std::optional<int> UseDefaultMatch(bool flag, std::string& dir, const char* program);

}  // namespace vfoot::options
