/*
 * Builds fonts sized in pixels and fits them to fixed caption widths by measuring the text.
 * WindowFont chains the two steps, so its stretch depends on the face found.
 */
#include "render/fonts.h"

#include <QFontMetrics>

namespace vfoot::render {

QFont FormFont(int pixelHeight, bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void NarrowToFit(QFont& font, std::initializer_list<FixedCaption> captions) {
  // Stops at the widest stretch that fits; if even 70 is too wide, the font stays at 70.
  for (int stretch = 100; stretch >= 70; --stretch) {
    font.setStretch(stretch);
    const QFontMetrics metrics(font);
    bool fits = true;
    for (const FixedCaption& caption : captions) fits = fits && metrics.horizontalAdvance(caption.Text) <= caption.Width;
    if (fits) return;
  }
}

QString HandCaption() { return QStringLiteral("Ручное управление игроком  №"); }
QString SpeedCaption() { return QStringLiteral("Коэффициент ускорения игры"); }

QFont WindowFont() {
  QFont font = FormFont(11);
  NarrowToFit(font, {{HandCaption(), 160}, {SpeedCaption(), 154}});
  return font;
}

}  // namespace vfoot::render
