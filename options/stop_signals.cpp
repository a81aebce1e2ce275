/*
 * Installs one handler for SIGINT and SIGTERM that passes the first signal to the program's
 * callback and lets a later one end the process. The handler keeps the first signal's number,
 * sender and time in file-level variables, against which later signals are compared. Nothing
 * resets them, so the callback runs for one signal per process.
 */
#include "options/stop_signals.h"

#include <signal.h>
#include <time.h>

#include <initializer_list>

namespace vfoot::options {

namespace {

constexpr long long CopyWithinNanoseconds = 500'000'000;

void (*onFirst)(int) = nullptr;
volatile sig_atomic_t firstSignal = 0;
volatile pid_t firstSender = 0;
volatile long long firstAt = 0;

long long Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A signal sent by a process (kill, not the terminal's Ctrl-C) names it.
pid_t Sender(const siginfo_t* info) {
  if (info == nullptr) return 0;
  const bool byProcess = info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL;
  return byProcess ? info->si_pid : 0;
}

void OnStopSignal(int signal, siginfo_t* info, void*) {
  const long long now = Now();
  if (firstSignal == 0) {
    firstSignal = signal;
    firstSender = Sender(info);
    firstAt = now;
    if (onFirst != nullptr) onFirst(signal);
    return;
  }
  const pid_t sender = Sender(info);
  // SIGTERM twice from process 500, 0.1 s apart, is one request; 0.6 s apart, the second ends the
  // program. Ctrl-C has sender 0, so a quick repeat counts as a second.
  if (signal == firstSignal && sender != 0 && sender == firstSender && now - firstAt < CopyWithinNanoseconds) return;
  // Delivered by its default action as soon as this handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

}  // namespace

void CatchStopSignals(void (*first)(int signal)) {
  // Set before the handlers are installed, so a signal arriving at once finds it.
  onFirst = first;
  struct sigaction action {};
  action.sa_sigaction = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

}  // namespace vfoot::options
