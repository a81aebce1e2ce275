/*
 * Settles which match folder a program uses. AddMatchFolder lets DIR and --match write the same
 * string, while --default-match just sets a flag; after parsing, UseDefaultMatch turns that flag
 * into a path by trying the candidates in order.
 */
#include "options/match_folder.h"

#include <cstdio>
#include <system_error>

#include "config/match_file_names.h"
#include "options/path_checks.h"
#include "options/program_path.h"

namespace vfoot::options {

std::filesystem::path WithoutTrailingSeparator(const std::filesystem::path& path) {
  const std::filesystem::path normal = path.lexically_normal();
  // With a trailing separator the filename is empty, so the parent of "a/b/" is "a/b". The root
  // has no filename either but must stay whole.
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) return normal.parent_path();
  return normal;
}

std::string AbsoluteFolder(const std::string& dir) {
  std::error_code ec;
  const auto path = std::filesystem::absolute(dir, ec);
  if (ec) return dir;
  // In /srv/m, "." becomes "/srv/m/.", then "/srv/m/", then "/srv/m".
  return WithoutTrailingSeparator(path).string();
}

std::vector<std::filesystem::path> DefaultMatchCandidates() {
  std::vector<std::filesystem::path> candidates;
  // When the program's own path is not known, only the build tree's folder is left.
  if (const auto self = ThisProgram()) {
    candidates.push_back((self->parent_path() / VFOOT_SHARE_FROM_BIN / "match").lexically_normal());
  }
  candidates.emplace_back(VFOOT_BUILD_MATCH_DIR);
  return candidates;
}

std::optional<std::filesystem::path> FindDefaultMatch() {
  std::error_code ec;
  for (const auto& dir : DefaultMatchCandidates()) {
    // The error_code overload makes a folder that cannot be examined count as no match instead of
    // throwing, so the next candidate is tried.
    if (std::filesystem::is_regular_file(dir / RulesFileName, ec)) return dir;
  }
  return std::nullopt;
}

MatchFolderOptions AddMatchFolder(CLI::App& app, std::string& dir, bool& defaultMatch, const std::string& dirHelp,
                                  const std::string& defaultUse, bool positional, const std::string& aliases) {
  MatchFolderOptions added;
  const CLI::Validator notEmpty = NotEmpty("a match folder");
  if (positional) added.Positional = app.add_option("DIR", dir, dirHelp)->check(notEmpty);
  added.Named = app.add_option("--match" + (aliases.empty() ? "" : "," + aliases), dir,
                               positional ? "the match folder, as DIR" : dirHelp)
                    ->type_name("DIR")
                    ->check(notEmpty);
  added.Default = app.add_flag("--default-match", defaultMatch,
                               defaultUse + " the default match that comes with vfoot (in the\n"
                               "share folder of its installation)");
  // In CLI11 an exclusion works both ways, so one call per pair is enough. Without them DIR and
  // --match could overwrite each other in `dir`.
  added.Default->excludes(added.Named);
  if (added.Positional) {
    added.Named->excludes(added.Positional);
    added.Default->excludes(added.Positional);
  }
  return added;
}

std::optional<int> UseDefaultMatch(bool flag, std::string& dir, const char* program) {
  // Without the flag, `dir` keeps what parsing put there.
  if (!flag) return std::nullopt;
  if (const auto found = FindDefaultMatch()) {
    dir = found->string();
    return std::nullopt;
  }
  std::string looked;
  for (const auto& candidate : DefaultMatchCandidates()) {
    if (!looked.empty()) looked += ", ";
    looked += candidate.string();
  }
  std::fprintf(stderr, "%s: no default match (%s) in %s\n", program, RulesFileName, looked.c_str());
  return 1;
}

}  // namespace vfoot::options
