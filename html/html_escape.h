// Text made safe for the pages we write: the match page and the
// tournament's report. Includes nothing of ours, so every layer that writes
// HTML can use it.
#pragma once

#include <string>
#include <string_view>

namespace vfoot {

// `text` safe inside HTML text and attribute values: & < > " ' escaped.
std::string EscapeHtml(std::string_view text);

}  // namespace vfoot
