// What a team's host process may still do once its library is loaded: the
// system call allow-list, applied to every thread the library may have
// started while loading. Anything else ends the process (SIGSYS).
#pragma once

#include <string>

namespace vfoot::sandbox {

// Installs the allow-list for good. Allowed: memory management, futexes,
// clocks and sleeping, the process's own signal handling and signals to
// itself, reading standard input, writing standard output and error (the
// team's log), ending. Not: opening files, sockets, new processes or
// threads, signals to other processes, any other descriptor. False with the
// reason when the kernel would not take it.
bool LockDown(std::string& problem);

}  // namespace vfoot::sandbox
