// The viewer's page template, style and script, compiled in from
// viewer.html, viewer.css and viewer.js.
#pragma once

#include <string_view>

namespace vfoot::web {

extern const std::string_view ViewerHtml;  // with {{TITLE}} {{STYLE}} {{NAV}} {{HEADER}} {{FRAMES}} {{BITMAPS}} {{SCRIPT}}
extern const std::string_view ViewerCss;
extern const std::string_view ViewerJs;

}  // namespace vfoot::web
