// A picture written as a PNG file, encoded in memory first, so that a file
// that cannot be written is reported with the system's reason.
#pragma once

#include <QImage>
#include <string>

namespace vfoot::cli {

// Writes `image` to `file`; false after "<program>: cannot write the
// picture FILE: REASON" (or "cannot encode") on standard error.
bool WritePng(const QImage& image, const std::string& file, const char* program);

}  // namespace vfoot::cli
