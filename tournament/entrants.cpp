#include "tournament/entrants.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <openssl/evp.h>
#include <set>

#include "options/match_folder.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

Entrant ParseEntrant(const std::string& argument) {
  Entrant entrant;
  const auto equals = argument.find('=');
  std::string path = argument;
  if (equals != std::string::npos) {
    entrant.Name = argument.substr(0, equals);
    path = argument.substr(equals + 1);
  } else {
    // A folder given with its separator is then refused as a folder rather
    // than for want of a name.
    entrant.Name = options::WithoutTrailingSeparator(argument).filename().string();
  }
  if (path.empty()) throw TournamentError("entrant '" + argument + "' names no library file");
  if (entrant.Name.empty()) throw TournamentError("entrant '" + argument + "' has an empty name");
  for (const char c : entrant.Name) {
    const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    if (!fine) {
      throw TournamentError("entrant name '" + entrant.Name +
                            "' may hold only letters, digits, '.', '_' and '-'; give another as NAME=PATH");
    }
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  entrant.Library = options::WithoutTrailingSeparator(error ? fs::path(path) : absolute).string();
  return entrant;
}

void RefuseDuplicateNames(const std::vector<Entrant>& entrants) {
  std::set<std::string> seen;
  for (const Entrant& e : entrants) {
    if (!seen.insert(e.Name).second) {
      throw TournamentError("two entrants are named '" + e.Name + "': give one another name as NAME=PATH");
    }
  }
}

std::string Sha256OfFile(const std::string& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw TournamentError("cannot read " + path + ": " + std::strerror(errno));
  const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  unsigned char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) EVP_DigestUpdate(context.get(), buffer, n);
  if (std::ferror(file.get())) throw TournamentError("cannot read " + path + ": " + std::strerror(errno));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  std::string hex;
  char two[3];
  for (unsigned int k = 0; k < length; ++k) {
    std::snprintf(two, sizeof two, "%02x", digest[k]);
    hex += two;
  }
  return hex;
}

}  // namespace vfoot::tournament
