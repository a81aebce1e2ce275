/*
 * Encodes an image in memory and hands the bytes to the output writer, turning a failure of either
 * step into a message and false.
 */
#include "cli/picture_file.h"

#include <cstdio>
#include <string_view>

#include "output/output_file.h"
#include "render/field_picture.h"

namespace vfoot::cli {

bool WritePng(const QImage& image, const std::string& file, const char* program) {
  const std::optional<QByteArray> bytes = render::EncodePng(image);
  if (!bytes) {
    std::fprintf(stderr, "%s: cannot encode the picture %s\n", program, file.c_str());
    return false;
  }
  try {
    // The length is passed explicitly because PNG data contains zero bytes; the view borrows from
    // `bytes`, which outlives the call.
    output::WriteWhole(file, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    return true;
  } catch (const output::OutputError& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return false;
  }
}

}  // namespace vfoot::cli
