/*
 * Formats the match clock and score as short texts.
 */
#include "ui/clock_caption.h"

#include "ui/catalogue.h"

namespace vfoot::ui {

QString ClockCaption(int16_t minutes, int16_t seconds, int16_t half) {
  if (half == 3) return Tr("Window", "КОНЕЦ ИГРЫ");
  QString caption = QString::number(minutes) + u':';
  // Pads the seconds: 5, 7 and half 1 give "5:07 (1)".
  if (seconds < 10) caption += u'0';
  caption += QString::number(seconds) + QStringLiteral(" (") + QString::number(half) + u')';
  return caption;
}

QString ScoreCaption(int32_t goalsRight, int32_t goalsLeft) {
  return QString::number(goalsRight) + u':' + QString::number(goalsLeft);
}

}  // namespace vfoot::ui
