// The window program from start to end: the two windows, the message loop
// and the reports of a start-up that fails.
#pragma once

namespace vfoot::ui {

// Returns the process exit status: 0 after the main window was closed, 1
// when the start-up failed (the reason is on standard error, and in an error
// box where someone can see one) or there is no display to open windows on.
int RunApplication(int argc, char** argv);

}  // namespace vfoot::ui
