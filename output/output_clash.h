// Outputs that would overwrite what the same run reads (the recording, the
// configuration, an agent library that plays, the bitmaps) or another
// output: refused before anything is written, by file identity, since two
// spellings, a link or a case-insensitive match may name one file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::output {

struct NamedFile {
  std::string What;  // an output's option ("--record"), or what an input is ("team 1's agent library")
  std::filesystem::path Path;
};

// Whether `a` and `b` are one file: by identity when both exist, else by
// their absolute paths with every link of the existing part resolved.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Each entry of `folder` (none when it cannot be listed) as an input `what` is.
std::vector<NamedFile> FilesIn(const std::filesystem::path& folder, const std::string& what);

// The first output that is an input or an earlier output, as a message for
// the user ("--record m.vfr is the recording --from reads: give another
// file"); nullopt when there is none. Empty paths are skipped.
std::optional<std::string> OutputClash(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs);

}  // namespace vfoot::output
