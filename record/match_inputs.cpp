/*
 * Gathers the paths a run reads, each paired with a description: the match files found in `dir`,
 * the libraries of the two teams and, on request, the bitmaps. A match file or library that is not
 * found is left out, not reported.
 */
#include "record/match_inputs.h"

#include "agents/agents.h"
#include "config/find_file.h"
#include "config/match_file_names.h"

namespace vfoot::record {

namespace fs = std::filesystem;

std::vector<output::NamedFile> MatchInputs(const fs::path& dir, const std::array<std::optional<std::string>, 2>& given,
                                           const std::string& bitmapsFor) {
  std::vector<output::NamedFile> inputs;
  for (const char* name : MatchFileNames) {
    if (const auto path = FindFile(dir, name)) inputs.push_back({std::string("the match's ") + name, *path});
  }
  // An unset file stays nullopt and does not become an empty path, so FindTeamFiles can tell "not
  // given" from a given name.
  const auto path = [](const std::optional<std::string>& file) {
    return file ? std::optional<fs::path>(*file) : std::nullopt;
  };
  const TeamFiles teams = FindTeamFiles(dir, {path(given[0]), path(given[1])});
  for (std::size_t t = 0; t < 2; ++t) {
    if (teams.Path[t]) inputs.push_back({"team " + std::to_string(t + 1) + "'s agent library", *teams.Path[t]});
  }
  if (!bitmapsFor.empty()) {
    const auto bitmaps = output::FilesIn(FileIn(dir, "BMP"), "a bitmap " + bitmapsFor + " is drawn with");
    inputs.insert(inputs.end(), bitmaps.begin(), bitmaps.end());
  }
  return inputs;
}

}  // namespace vfoot::record
