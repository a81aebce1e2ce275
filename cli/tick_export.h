// Every tick of a recording as data for analysis: each body's position,
// velocity, heading and label, the half, clock and score, and the goals.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "record/replay.h"

namespace vfoot::cli {

enum class ExportFormat { Json, Csv };

// A robot's label as the exports write it, one way for every byte: its five
// bytes without the zero bytes that end them, each byte that is not
// printable ASCII, and the backslash, as \xNN. Pictures draw the same bytes
// as Latin-1; nothing is lost either way.
std::string LabelText(const char* label);

// Writes ticks from..to to `out`; 0 <= from <= to <= replay.LastTick(),
// which the caller checks (a tick outside is refused, never replaced).
// Every tick is checked against the recording first (Replay::Goals), and
// none past its last verified tick is written (the JSON's "notice" says
// why). Stops after the tick it is at when Interrupted() (the JSON then
// says "interrupted": true). Returns the last tick written.
int64_t ExportTicks(record::Replay& replay, int64_t from, int64_t to, ExportFormat format, std::FILE* out);

}  // namespace vfoot::cli
