// The bitmaps a match page carries, read as the window's pictures read
// them: a regular file only (a FIFO would keep the reader waiting, a device
// would never end), of bounded size, holding a BMP picture that a browser
// decodes; anything else is refused by its full path before a page is made.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vfoot::web {

// A bound far above any field's bitmap (the default field takes 0.8 MB).
inline constexpr std::size_t MaxBitmapBytes = std::size_t{64} << 20;

// The bytes of `file`. Throws PageError ("cannot load the bitmap PATH: why").
std::vector<unsigned char> ReadBitmapFile(const std::filesystem::path& file);

// Why `bytes` are no BMP picture a browser draws (not a BMP, a header of
// another kind, a compression or depth the format has not, pixels cut
// short); nullopt when they are one.
std::optional<std::string> BitmapProblem(std::string_view bytes);

}  // namespace vfoot::web
