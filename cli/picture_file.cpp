#include "cli/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "render/field_picture.h"

namespace vfoot::cli {

bool WritePng(const QImage& image, const std::string& file, const char* program) {
  const std::optional<QByteArray> bytes = render::EncodePng(image);
  if (!bytes) {
    std::fprintf(stderr, "%s: cannot encode the picture %s\n", program, file.c_str());
    return false;
  }
  const auto refused = [&](int error) {
    std::fprintf(stderr, "%s: cannot write the picture %s: %s\n", program, file.c_str(), std::strerror(error));
    return false;
  };
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return refused(errno);
  const auto size = static_cast<std::size_t>(bytes->size());
  int error = std::fwrite(bytes->constData(), 1, size, out) == size ? 0 : errno;
  if (std::fclose(out) != 0 && error == 0) error = errno;
  if (error == 0) return true;
  std::remove(file.c_str());
  return refused(error);
}

}  // namespace vfoot::cli
