// Ctrl-C and SIGTERM as a request to stop where a program is and say how
// far it got: the first sets a flag that the work looks at between two
// ticks; a second ends the program at once, as without it (an agent that
// never returns cannot hold the program).
#pragma once

namespace vfoot::cli {

// The exit status of a program stopped so (128 + SIGINT, as a shell has it).
inline constexpr int InterruptedStatus = 130;

// From now on SIGINT and SIGTERM ask to stop.
void StopOnInterrupt();

// Whether one of them came.
bool Interrupted();

}  // namespace vfoot::cli
