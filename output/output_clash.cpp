/*
 * Finds outputs of a run that are the same file as one of its inputs or as an earlier output.
 * OutputClash walks the outputs in order and asks SameFile about the pairs, and FilesIn turns a
 * folder's entries into inputs for it. Only names and metadata are looked at, so nothing on disk
 * is changed.
 */
#include "output/output_clash.h"

#include <system_error>

#include "config/find_file.h"

namespace vfoot::output {

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  const bool hasA = std::filesystem::exists(a, ec), hasB = std::filesystem::exists(b, ec);
  if (hasA && hasB) return std::filesystem::equivalent(a, b, ec);
  if (hasA != hasB) return false;
  // weakly_canonical follows links in the part that exists and normalises the rest, so two
  // spellings of a file not yet made still compare equal, as with ./a.csv and a.csv.
  const auto resolved = [](const std::filesystem::path& p) {
    std::error_code ignored;
    const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ignored), ignored);
    return full.empty() ? p.lexically_normal() : full;
  };
  return resolved(a) == resolved(b);
}

std::vector<NamedFile> FilesIn(const std::filesystem::path& folder, const std::string& what) {
  std::vector<NamedFile> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    files.push_back({what, it->path()});
  }
  return files;
}

std::optional<std::string> OutputClash(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs) {
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    const NamedFile& out = outputs[o];
    if (out.Path.empty()) continue;
    const std::string named = out.What + " " + FullPath(out.Path).string();
    for (const NamedFile& in : inputs) {
      if (!in.Path.empty() && SameFile(out.Path, in.Path)) return named + " is " + in.What + ": give another file";
    }
    // Looking only backwards tests each pair of outputs once.
    for (std::size_t e = 0; e < o; ++e) {
      const NamedFile& earlier = outputs[e];
      if (!earlier.Path.empty() && SameFile(out.Path, earlier.Path)) {
        return earlier.What + " " + FullPath(earlier.Path).string() + " and " + named + " are one file: give another file";
      }
    }
  }
  return std::nullopt;
}

}  // namespace vfoot::output
