// The fonts of the window and of the text on its field, made the same way
// with or without a window: a picture writes labels exactly as the window.
#pragma once

#include <QFont>
#include <QString>
#include <initializer_list>

namespace vfoot::render {

// "MS Sans Serif" where it exists, the platform's fallback otherwise;
// `pixelHeight` is the character height in pixels.
QFont FormFont(int pixelHeight, bool bold = false);

// Narrows `font` (horizontal stretch, never below 70%) until every caption
// fits the width it was laid out for. "MS Sans Serif" is a narrow face; a
// wider fallback would otherwise cut captions off or run under the next
// control.
struct FixedCaption {
  QString Text;
  int Width;
};
void NarrowToFit(QFont& font, std::initializer_list<FixedCaption> captions);

// The window's two longest captions, which decide how narrow its font is.
QString HandCaption();
QString SpeedCaption();

// The window's font, which also writes the numbers and labels on the field:
// FormFont(11) narrowed until HandCaption fits 160 pixels and SpeedCaption
// 154.
QFont WindowFont();

}  // namespace vfoot::render
