// Writes a picture as an uncompressed 24-bit bitmap file (bottom-up rows,
// each padded to four bytes), the plain form every bitmap reader takes.
#pragma once

#include <QImage>
#include <string>

namespace vfoot::art {

// Returns false when the file cannot be written.
bool WriteBmp24(const QImage& picture, const std::string& file);

}  // namespace vfoot::art
