// What a team's host process may do: while its library loads (constructors
// run), nothing that outlives or escapes the call to the loader; once it is
// loaded, only the system calls of an allow-list.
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

// Installs the loading filter for good, beneath the allow-list to come.
// Refused (EPERM, as a kernel would refuse them): new processes and
// threads, running programs, io_uring, tracing or reading other processes,
// mounts and namespaces, System V IPC, memory files, timers that would
// signal later, sockets, BPF, performance counters, user faults, keys. The
// rest of the loader's work (opening and mapping files in the root) is
// allowed. False with the reason when the kernel would not take it.
bool LockDownLoading(std::string& problem);

}  // namespace vfoot::sandbox
