// The files a match is played from, named as an output check names them:
// no output of the run (a recording, a picture) may overwrite one of them.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/output_clash.h"

namespace vfoot::record {

// The configuration files of `dir`, the agent libraries that play (`given`
// instead of the folder's own where set), and with `bitmapsFor` (what the
// bitmaps are read for: "the picture") every file of dir/BMP.
std::vector<output::NamedFile> MatchInputs(const std::filesystem::path& dir,
                                           const std::array<std::optional<std::string>, 2>& given,
                                           const std::string& bitmapsFor = "");

}  // namespace vfoot::record
