/*
 * Plays one team through a separate program, reached by its input and output descriptors. Starting
 * has two halves, BeginStart and then AwaitHello, and only an accepted hello sets ready_. PlayTeam
 * then sends a request and parses the answer out of buffer_, which holds bytes read but not yet
 * used. A failed exchange retires the process and faults the whole team for that tick; a later
 * tick starts it again, until the restarts or the team's processor or wall time run out and
 * stopped_ makes the fault permanent. Finish closes the program's input and judges how it exits.
 */
#include "stdio/program_agent.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <climits>
#include <cstring>

namespace vfoot::stdio {
namespace {

constexpr int64_t Million = 1000000;
constexpr std::size_t HelloLimit = 64;

int64_t Now() {
  timespec t{};
  // The monotonic clock does not jump when the system time is set, so deadlines in nanoseconds
  // stay valid.
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 * Million + t.tv_nsec;
}

// Waits until `fd` is ready for `events` or `deadline` passes; false then.
bool WaitFor(int fd, short events, int64_t deadline) {
  const int64_t left = deadline - Now();
  if (left <= 0) return false;
  pollfd p{fd, events, 0};
  const timespec wait{left / (1000 * Million), left % (1000 * Million)};
  const int got = ppoll(&p, 1, &wait, nullptr);
  // An interrupted wait counts as ready: the caller tries its read or write again and comes back
  // here if there is still nothing to do. A hang-up also counts, and the next read or write
  // reports it.
  return got > 0 || (got < 0 && errno == EINTR);
}

// Writes all of `bytes` before `deadline`: false when the program stopped
// reading in time (timedOut) or closed its input. A closed pipe must not end
// the simulator, so SIGPIPE is held back for the write and any it raised
// taken away.
bool WriteAll(int fd, const std::string& bytes, int64_t deadline, bool& timedOut) {
  sigset_t pipe, before;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &before);
  std::size_t done = 0;
  bool good = true;
  timedOut = false;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      // A pipe may take only part of the request, so the next write goes on from there. The
      // deadline is looked at only after EAGAIN, so it needs a descriptor that does not block.
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline)) {
        timedOut = true;
        good = false;
        break;
      }
    } else {
      good = false;
      break;
    }
  }
  if (!good && !timedOut) {
    const timespec none{0, 0};
    // A pending SIGPIPE must be taken before the old mask returns, or it would be delivered at
    // that moment. The zero timeout makes this a poll, not a wait.
    while (sigtimedwait(&pipe, nullptr, &none) > 0) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return good;
}

void Fault(AgentAnswer& answer, FaultKind kind) {
  answer = AgentAnswer{};
  answer.Fault = kind;
}

const char* FaultWords(FaultKind kind) {
  switch (kind) {
    case FaultKind::TimeLimit: return "did not answer within its time";
    case FaultKind::HostDied: return "ended";
    case FaultKind::Malformed: return "wrote what the agent protocol does not allow";
    case FaultKind::WrongTick: return "answered for another step";
    case FaultKind::Flood: return "wrote more than was asked for";
    default: return "failed";
  }
}

}  // namespace

ProgramAgent::ProgramAgent(const ProgramSettings& settings, ProgramCommand command, ProgramLauncher& launcher,
                           int team, int log)
    : settings_(settings), command_(std::move(command)), launcher_(launcher), team_(team), log_(log) {}

ProgramAgent::~ProgramAgent() = default;

void ProgramAgent::Note(const std::string& line) {
  if (log_ < 0) return;
  const std::string text = "vfoot: " + line + "\n";
  if (write(log_, text.data(), text.size()) < 0) {
    // A full log loses the note only.
  }
}

double ProgramAgent::CpuSeconds() const {
  // The launcher's own total wins when it has one; otherwise the sum is the retired processes plus
  // the one still held.
  if (const auto all = launcher_.CpuSeconds()) return *all;
  return endedCpu_ + (process_ ? process_->CpuSeconds() : 0.0);
}

bool ProgramAgent::BudgetSpent() {
  // A program ended at its processor limit counts as spent even if the measured sum is still below
  // the budget.
  const bool cpu = (process_ && !process_->Alive() && process_->EndedAtCpuLimit()) ||
                   CpuSeconds() >= settings_.TeamCpuSeconds;
  if (cpu) limits_.insert("cpu");
  if (!cpu && WallLeft() <= 0) limits_.insert("wall");
  return cpu || WallLeft() <= 0;
}

int64_t ProgramAgent::WallLeft() const {
  const double budget = settings_.TeamWallSeconds * 1e9;
  // Half the range leaves room to add Now() to it without overflow, and the test keeps the
  // conversion below within 64 bits.
  if (budget > 3.2e18) return INT64_MAX / 2;  // a budget that never ends
  const int64_t left = static_cast<int64_t>(budget) - wallUsed_;
  return left > 0 ? left : 0;
}

void ProgramAgent::Retire(const std::string& why) {
  if (process_) {
    process_->Kill();
    if (!why.empty()) Note("the program " + why + ": " + DescribeExit(process_->Status()));
    // Added after the kill and just before process_ is dropped, so CpuSeconds counts this process
    // once: first as the live one, then in the ended sum.
    endedCpu_ += process_->CpuSeconds();
    process_.reset();
  }
  ready_ = false;
  buffer_.clear();
}

void ProgramAgent::BeginStart() {
  ProgramLimits limits;
  limits.OutputFd = log_;
  limits.MemoryBytes = settings_.MemoryBytes;
  const double left = settings_.TeamCpuSeconds - CpuSeconds();
  // Rounded up to whole seconds: 2.3 left gives 3, and nothing left gives 1. Zero is kept for
  // budgets of more than 365 days.
  limits.CpuSeconds = left > 365.0 * 86400 ? 0 : left > 0 ? static_cast<uint64_t>(std::ceil(left)) : 1;
  limits.OutputBytes = settings_.LogBytes;
  std::string problem;
  buffer_.clear();
  process_ = launcher_.Start(command_, limits, problem);
  if (!process_) Note(problem);
}

ProgramAgent::Hello ProgramAgent::AwaitHello() {
  if (!process_) {
    startFault_ = FaultKind::HostDied;
    return Hello::Failed;
  }
  const int64_t start = Now();
  // The hello gets one call limit or what is left of the wall budget, whichever is shorter, and
  // the time is charged whether or not it comes.
  const Wait got = Await(start + std::min(settings_.CallLimitMilliseconds * Million, WallLeft()), 0, 0, true);
  wallUsed_ += Now() - start;
  if (got.What == Wait::Message && got.Reading == Reading::Complete) {
    // Only the hello's own bytes go. Whatever the program wrote after it stays for Exchange to
    // judge.
    buffer_.erase(0, used_);
    ready_ = true;
    return Hello::Ready;
  }
  if (got.What == Wait::Message && got.Reading == Reading::OtherVersion) {
    Retire("");
    return Hello::Refused;
  }
  if (got.What == Wait::TimedOut) {
    startFault_ = FaultKind::TimeLimit;
    Retire("said no hello within the call limit and was ended");
  } else if (got.What == Wait::Ended) {
    startFault_ = FaultKind::HostDied;
    Retire("ended before its hello");
  } else {
    startFault_ = FaultKind::Malformed;
    Retire("began with something else than the agent protocol's hello");
  }
  return Hello::Failed;
}

bool ProgramAgent::FinishStart(std::string& problem) {
  // Only a wrong protocol version stops the match from starting. Any other failure returns true
  // and stays in startFault_, which the first PlayTeam turns into the team's fault.
  if (AwaitHello() != Hello::Refused) return true;
  problem = refusal_;
  return false;
}

ProgramAgent::Wait ProgramAgent::Await(int64_t deadline, int32_t first, int32_t last, bool hello) {
  const int32_t n = hello ? 0 : last - first + 1;
  const std::size_t cap = hello ? HelloLimit : MaxAnswerBytes(form_, n);
  if (!hello && parsed_.size() < static_cast<std::size_t>(n)) parsed_.resize(static_cast<std::size_t>(n));
  char chunk[4096];
  for (;;) {
    // Bytes already held are parsed before any read, so a message that came along with earlier
    // output is found without waiting.
    if (!buffer_.empty()) {
      Reading r;
      if (hello) {
        int version = 0;
        r = ReadHello(buffer_, form_, version, used_);
        if (r == Reading::OtherVersion) {
          refusal_ = command_.Argv.front() + " speaks version " + std::to_string(version) +
                     " of the agent protocol; this simulator speaks version " + std::to_string(ProtocolVersion);
        }
      } else {
        // The expected step is requests_, the same number PlayTeam passed on as tick for the
        // request; the two must stay equal or good answers would be refused.
        r = ReadAnswer(form_, buffer_, requests_, first, last, parsed_.data(), used_);
      }
      if (r != Reading::Incomplete) return {Wait::Message, r};
      if (buffer_.size() > cap) return {Wait::Message, hello ? Reading::Malformed : Reading::Flood};
    }
    const int fd = process_->Output();
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    // End of file: the program closed its output, or ended.
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) return {Wait::Ended, Reading::Incomplete};
    // Both tests are needed: WaitFor also returns false when the poll itself fails, and before the
    // deadline that only leads to another read.
    if (!WaitFor(fd, POLLIN, deadline) && Now() >= deadline) return {Wait::TimedOut, Reading::Incomplete};
  }
}

FaultKind ProgramAgent::Exchange(int64_t tick, int32_t first, int32_t last, const WorldSnapshot& view,
                                 bool& answered) {
  answered = false;
  // Anything written since the last answer was asked by nobody. (Empty
  // lines between text messages are allowed.)
  char chunk[4096];
  // Reads until nothing is waiting, but stops beyond one answer's size, so a program that writes
  // without pause cannot hold the tick here.
  for (ssize_t got; (got = read(process_->Output(), chunk, sizeof chunk)) > 0;) {
    buffer_.append(chunk, static_cast<std::size_t>(got));
    if (buffer_.size() > MaxAnswerBytes(form_, last - first + 1)) break;
  }
  // With only line ends in the buffer the search gives npos, and erase then empties it.
  if (form_ == Form::Text) buffer_.erase(0, buffer_.find_first_not_of("\r\n"));
  if (!buffer_.empty() && buffer_.find_first_not_of("\r\n") != std::string::npos) return FaultKind::Flood;
  buffer_.clear();

  // Set by our clock as the request goes, never moved: n calls' time, and
  // never past the team's wall budget.
  const int64_t start = Now();
  // Five robots with a call limit of 20 ms share 100 ms, in nanoseconds here; how they divide it
  // is up to the program.
  const int64_t deadline =
      start + std::min(static_cast<int64_t>(last - first + 1) * settings_.CallLimitMilliseconds * Million, WallLeft());
  struct Spent {
    int64_t& Used;
    int64_t Start;
    // Runs on each way out of Exchange, so failed calls are charged too and the BudgetSpent after
    // it sees the new total.
    ~Spent() { Used += Now() - Start; }
  } spent{wallUsed_, start};
  WriteRequest(form_, tick, team_, first, last, view, request_);
  bool timedOut = false;
  if (!WriteAll(process_->Input(), request_, deadline, timedOut)) {
    return timedOut ? FaultKind::TimeLimit : FaultKind::HostDied;
  }
  const Wait got = Await(deadline, first, last, false);
  if (got.What == Wait::TimedOut) return FaultKind::TimeLimit;
  if (got.What == Wait::Ended) return FaultKind::HostDied;
  switch (got.Reading) {
    case Reading::Complete:
      buffer_.erase(0, used_);
      answered = true;
      return FaultKind::Exception;  // not a fault: answered says so
    case Reading::WrongTick: return FaultKind::WrongTick;
    case Reading::Flood: return FaultKind::Flood;
    default: return FaultKind::Malformed;
  }
}

void ProgramAgent::PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                            AgentAnswer* answers) {
  const int32_t n = last - first + 1;
  // Goes up on faulted ticks as well, so a request's number is not used again and a late answer to
  // an earlier one shows as WrongTick.
  const int64_t tick = ++requests_;
  const bool keeps = keep >= first && keep <= last;
  auto faultAll = [&](FaultKind kind) {
    for (int32_t j = 0; j < n; ++j) Fault(answers[j], kind);
    // A faulted tick still fills kept, with the view as it stands; kept needs room for view.Size()
    // bytes.
    if (keeps) std::memcpy(kept.Data(), view.Data(), view.Size());
  };
  if (!stopped_ && BudgetSpent()) {
    Retire("");
    Note(limits_.count("cpu") ? "the team's processor time is spent: its robots stand from now on"
                              : "the team's wall time is spent: its robots stand from now on");
    stopped_ = true;
  }
  if (stopped_) return faultAll(FaultKind::Budget);
  if (startFault_) {
    const FaultKind kind = *startFault_;
    // A failed start costs one tick's fault. With the field cleared and ready_ false, the next
    // call tries a restart.
    startFault_.reset();
    return faultAll(kind);
  }
  if (!ready_) {
    // With MaxRestarts 2, two restarts are made and the need for a third stops the team for good.
    if (restarts_ >= settings_.MaxRestarts) {
      Note("the program was restarted " + std::to_string(restarts_) + " times: the team's robots stand from now on");
      limits_.insert("restarts");
      stopped_ = true;
      return faultAll(FaultKind::Budget);
    }
    ++restarts_;
    BeginStart();
    if (AwaitHello() != Hello::Ready) {
      // A refused version leaves startFault_ empty, so in the middle of a match it counts as
      // Malformed.
      const FaultKind kind = startFault_.value_or(FaultKind::Malformed);
      startFault_.reset();
      return faultAll(BudgetSpent() ? FaultKind::Budget : kind);
    }
  }
  bool answered = false;
  const FaultKind fault = Exchange(tick, first, last, view, answered);
  if (!answered) {
    // Asked before Retire, which drops process_ and with it the word on whether the program ended
    // at its processor limit.
    const bool spent = BudgetSpent();
    if (fault == FaultKind::TimeLimit && !spent) limits_.insert("call");
    Retire(FaultWords(fault) + std::string(" and was ended"));
    // Running late or ending counts as Budget when the budget is the cause; a malformed, oversized
    // or wrong-step answer keeps its own fault.
    return faultAll(spent && (fault == FaultKind::TimeLimit || fault == FaultKind::HostDied) ? FaultKind::Budget
                                                                                           : fault);
  }
  for (int32_t i = first; i <= last; ++i) {
    const RobotAnswer& robot = parsed_[static_cast<std::size_t>(i - first)];
    AgentAnswer& answer = answers[i - first];
    answer = AgentAnswer{};
    // An infinite or NaN command faults this robot alone; the others keep their answers, and its
    // label is still taken.
    if (std::isfinite(robot.Turn) && std::isfinite(robot.Accel)) {
      answer.Turn = robot.Turn;
      answer.Accel = robot.Accel;
    } else {
      Fault(answer, FaultKind::NonFinite);
    }
    if (robot.HasLabel) std::memcpy(view.Label(i), robot.Label, LabelBytes);
  }
  // Copied after the loop, so kept holds the labels just written into the view.
  if (keeps) std::memcpy(kept.Data(), view.Data(), view.Size());
}

void ProgramAgent::Finish(TeamFaults& faults, int64_t tick) {
  if (!ready_ || !process_ || !process_->Alive()) {
    Retire("");
    return;
  }
  // End of input tells the program that the match is over; it then has one call limit to exit by
  // itself.
  process_->CloseInput();
  if (!process_->WaitExit(settings_.CallLimitMilliseconds * Million)) {
    faults.Note(FaultKind::TimeLimit, tick, 0);
    Retire("did not end within the call limit after the match and was ended");
    return;
  }
  const int status = process_->Status();
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first; death by a
  // signal counts as HostDied as well.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    faults.Note(FaultKind::HostDied, tick, 0);
    Note("the program failed as the match ended: " + DescribeExit(status));
  }
  Retire("");
}

}  // namespace vfoot::stdio
