// The logo picture built into the main window, shown when "logo.bmp" is
// missing or unreadable.
#pragma once

#include <QImage>

namespace vfoot::ui {

inline constexpr int BuiltinLogoWidth = 309;
inline constexpr int BuiltinLogoHeight = 123;

QImage BuiltinLogo();

}  // namespace vfoot::ui
