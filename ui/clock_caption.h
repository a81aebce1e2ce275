// The captions of the clock and the score below the field view.
#pragma once

#include <QString>
#include <cstdint>

namespace vfoot::ui {

// "12:40 (2)": minutes unpadded, seconds two digits, the half in brackets;
// "КОНЕЦ ИГРЫ" once the match is over (half 3).
QString ClockCaption(int16_t minutes, int16_t seconds, int16_t half);

// "2:1": goals into the right goal, then goals into the left goal.
QString ScoreCaption(int32_t goalsRight, int32_t goalsLeft);

}  // namespace vfoot::ui
