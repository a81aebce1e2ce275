// How the window program reports a failure that stops its start-up.
#pragma once

#include <string>

namespace vfoot::ui {

// Writes `text` as one line to standard error and shows it in an error box.
// The box is left out where nobody could close it: on the offscreen and
// minimal platforms (tests, headless runs).
void ShowErrorBox(const std::string& text);

// Shows `text` in an error box on a platform where someone can close it;
// elsewhere nothing (the caller has printed it already).
void ShowErrorBoxOnly(const std::string& text);

// Whether the platform shows windows someone can see and close.
bool InteractivePlatform();

}  // namespace vfoot::ui
