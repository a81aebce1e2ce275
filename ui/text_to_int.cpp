/*
 * Reads the digits into a 64-bit value and checks the 32-bit range as it goes and again once the
 * sign is applied.
 */
#include "ui/text_to_int.h"

namespace vfoot::ui {

int32_t StrToIntDef(const QString& text, int32_t fallback) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return fallback;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return fallback;
    value = value * 10 + (c - u'0');
    // The extra 1 lets 2147483648 through for -2147483648; without a minus the last range check
    // refuses it.
    if (value > int64_t{INT32_MAX} + 1) return fallback;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return fallback;
  return static_cast<int32_t>(value);
}

}  // namespace vfoot::ui
