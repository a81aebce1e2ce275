/*
 * Turns files or bytes in memory into lower-case hex SHA-256 through OpenSSL's EVP calls.
 * FileSha256 and BytesSha256 both take a context from StartDigest, feed it and close it with
 * FinishDigest, the file one block by block. FilesSha256 opens no file: it builds a text listing
 * of digests already made and passes that to BytesSha256.
 */
#include "digest/sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "config/regular_file.h"

namespace vfoot::digest {
namespace {

std::nullopt_t Fail(std::string* problem, const std::string& why) {
  if (problem != nullptr) *problem = why;
  return std::nullopt;
}

using Context = std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)>;

Context StartDigest() {
  Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // A failed init drops the context, so a null test in the callers covers both failures.
  if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) context.reset();
  return context;
}

std::optional<std::string> FinishDigest(EVP_MD_CTX* context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(context, digest, &size) != 1) return std::nullopt;
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: the byte 0x3c gives '3' and then 'c'.
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

}  // namespace

std::optional<std::string> FileSha256(const std::filesystem::path& path, std::string* problem) {
  // A FIFO named as a library or a match file would never end a plain read.
  RegularFile file(path);
  if (!file.IsOpen()) return Fail(problem, file.Problem());
  const Context context = StartDigest();
  if (!context) return Fail(problem, "no SHA-256 digest available");
  bool updated = true;
  const bool read = file.ReadBlocks([&](const char* data, std::size_t size) {
    updated = EVP_DigestUpdate(context.get(), data, size) == 1;
    return updated;
  });
  if (!read) return Fail(problem, file.Problem());
  if (!updated) return Fail(problem, "the SHA-256 digest failed");
  const auto text = FinishDigest(context.get());
  if (!text) return Fail(problem, "the SHA-256 digest failed");
  return text;
}

std::optional<std::string> BytesSha256(std::string_view bytes) {
  const Context context = StartDigest();
  if (!context || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) return std::nullopt;
  return FinishDigest(context.get());
}

std::optional<std::string> FilesSha256(std::vector<std::pair<std::string, std::string>> namesAndDigests) {
  // The name plays no part here, so a single file keeps its digest when renamed.
  if (namesAndDigests.size() == 1) return namesAndDigests.front().second;
  // Pairs sort by name and then by digest, so the order of the caller's list does not matter, even
  // when two files share a name.
  std::sort(namesAndDigests.begin(), namesAndDigests.end());
  std::string listing;
  for (const auto& [name, digest] : namesAndDigests) listing += digest + "  " + name + "\n";
  return BytesSha256(listing);
}

}  // namespace vfoot::digest
