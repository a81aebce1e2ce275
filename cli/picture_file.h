// A picture written as a PNG file: encoded in memory first, then written
// whole by the one writer of outputs (output/output_file.h).
#pragma once

#include <QImage>
#include <string>

namespace vfoot::cli {

// Writes `image` to `file`; false after "<program>: cannot write FILE:
// REASON" (or "cannot encode the picture") on standard error.
bool WritePng(const QImage& image, const std::string& file, const char* program);

}  // namespace vfoot::cli
