// Text to integer with a default, as the operator's edit fields read it.
#pragma once

#include <QString>
#include <cstdint>

namespace vfoot::ui {

// An optional sign followed by one or more decimal digits, in the range of a
// 32-bit signed integer, gives its value; any other text gives `fallback`.
int32_t StrToIntDef(const QString& text, int32_t fallback);

}  // namespace vfoot::ui
