/*
 * Records a stop signal in a flag that the running work polls.
 */
#include "cli/interruption.h"

#include <csignal>

#include "options/stop_signals.h"

namespace vfoot::cli {

namespace {

// A type that a signal handler may write while the program reads it; nothing here sets it back to
// 0.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

void StopOnInterrupt() { options::CatchStopSignals(OnInterrupt); }

bool Interrupted() { return interrupted != 0; }

}  // namespace vfoot::cli
