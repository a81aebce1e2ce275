// SIGINT and SIGTERM as a request to stop: the first is handed to the
// program, a second ends it at once by the signal's own default (a program
// that hangs still ends). Not a second one: a copy of the first, the same
// signal from the same process within half a second, as `timeout` and
// service managers send one to the program and one to its process group.
#pragma once

namespace vfoot::options {

// From now on SIGINT and SIGTERM call `first` once, from the signal
// handler (so it may do only what a handler may), with the signal's number.
void CatchStopSignals(void (*first)(int signal));

}  // namespace vfoot::options
