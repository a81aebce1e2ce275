// A match's model from its three configuration texts (the rules, "arg.cfg",
// and the two line-ups, "TEAM1.cfg" and "TEAM2.cfg"), wherever they come
// from: a match folder, a recording, a program of another language.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/model.h"

namespace vfoot {

struct ParseOptions {
  // Named with each file's name in messages: where the texts came from.
  std::filesystem::path Folder;
  // Receives the readers' warnings (a cut line, a decimal point between
  // digits); without it a parse that succeeds prints them on standard error.
  std::vector<std::string>* Warnings = nullptr;
};

// The model the three texts define. Throws ConfigError (BadContent) naming
// the file, line and reason, with the warnings that came before it.
MatchModel ParseMatch(std::string_view rules, std::string_view team1, std::string_view team2,
                      const ParseOptions& options = {});

// The model of the three files of match folder `dir` (each name found in
// any case), read as ParseMatch reads texts: a file is opened only once the
// ones before it parsed. Throws ConfigError (CannotOpen for a file or folder
// that cannot be read).
MatchModel ReadMatchFolder(const std::filesystem::path& dir, std::vector<std::string>* warnings = nullptr);

}  // namespace vfoot
