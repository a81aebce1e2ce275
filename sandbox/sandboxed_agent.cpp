#include "sandbox/sandboxed_agent.h"

#include "config/printable.h"
#include "sandbox/agent_log.h"
#include "sandbox/channel_answers.h"
#include "sandbox/library_host.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace vfoot::sandbox {
namespace {

constexpr int64_t Million = 1000000;
// How long the simulator spins for an answer before it sleeps, and how long
// each sleep lasts at most, so that a host that died is noticed soon.
constexpr int64_t SliceNanoseconds = 2 * Million;
constexpr int64_t CpuReadNanoseconds = 10 * Million;

AgentAnswer FaultAnswer(FaultKind kind) {
  AgentAnswer answer;
  answer.Fault = kind;
  return answer;
}

}  // namespace

SandboxedAgent::SandboxedAgent(const SandboxSettings& settings, std::filesystem::path library, int team,
                               int32_t count, AgentKind kind)
    : settings_(settings), library_(std::move(library)), team_(team), count_(count), posted_(count) {
  if (kind == AgentKind::Python) {
    python_ = SealPythonAgent(library_, sealProblem_);
  } else {
    sealed_ = SealedFile::Make(library_, sealProblem_);
  }
  sealProblem_ = Printable(sealProblem_);
  if (sealed_ || python_) group_ = TeamGroup::Make({settings_.MemoryBytes, settings_.TeamProcesses});
  if (settings_.LogDir) {
    log_ = OpenAgentLog(TeamLogPath(*settings_.LogDir, team), logProblem_);
    if (log_ < 0) logProblem_ += "; what team " + std::to_string(team) + "'s agent prints is discarded";
  }
}

SandboxedAgent::~SandboxedAgent() {
  host_.Kill();
  if (log_ >= 0) close(log_);
}

void SandboxedAgent::Note(const std::string& line) {
  if (log_ < 0) return;
  const std::string text = "vfoot: " + line + "\n";
  if (write(log_, text.data(), text.size()) < 0) {
    // A full or failing log loses the note only.
  }
}

double SandboxedAgent::CpuSeconds() const {
  // The group holds every process the team ever had, each counted once.
  if (group_) {
    if (const auto seconds = group_->CpuSeconds()) return *seconds;
  }
  return host_.CpuSeconds();
}

bool SandboxedAgent::CpuSpent(int64_t now) {
  // Judged by our own reading only: how a host ended says nothing, since a
  // host may end itself in any way it likes. Reading the team's processor
  // time is a system call: between the batches of a fast match, and while
  // a call runs long, it is read every few milliseconds only.
  if (now - cpuReadAt_ >= CpuReadNanoseconds || !ready_) {
    cpuReadAt_ = now;
    cpuSeen_ = CpuSeconds();
  }
  return cpuSeen_ >= settings_.TeamCpuSeconds;
}

int64_t SandboxedAgent::WallLeft() const {
  const double budget = settings_.TeamWallSeconds * 1e9;
  // Past a century the budget can never end: no conversion that would not fit.
  if (budget > 3.2e18) return INT64_MAX / 2;
  const int64_t left = static_cast<int64_t>(budget) - wallUsed_;
  return left > 0 ? left : 0;
}

void SandboxedAgent::StopWhenSpent() {
  // Between the batches of a running host, the clock as the last one ended
  // is recent enough to say when to read the processor time again.
  const bool cpu = ready_ ? CpuSpent(clock_) : CpuSpent();
  const bool wall = WallLeft() <= 0;
  if (!cpu && !wall) return;
  Retire(nullptr);
  Note(cpu ? "the team's processor time is spent: its robots stand from now on"
           : "the team's wall time is spent: its robots stand from now on");
  limits_ |= cpu ? CpuLimit : WallLimit;
  stopped_ = true;
}

void SandboxedAgent::Retire(const char* why) {
  if (host_.Running()) host_.Kill();
  if (why != nullptr) Note(std::string("the agent host ") + why + ": " + DescribeEnd(host_.Status()));
  ready_ = false;
}

FaultKind SandboxedAgent::LostCallFault(bool timedOut) {
  // A host the kernel ended at its processor-time stop spent its budget.
  if (CpuSpent() || WallLeft() <= 0) return FaultKind::Budget;
  if (timedOut) limits_ |= CallLimit;
  return timedOut ? FaultKind::TimeLimit : FaultKind::HostDied;
}

void SandboxedAgent::BeginStart() {
  if (!sealed_ && !python_) return;  // FinishStart says why
  HostSpec spec;
  if (python_) {
    spec.Root = PythonHostRoot({settings_.PythonHostProgram, settings_.PythonSdk, team_, count_,
                                settings_.SpinMicroseconds, settings_.LogBytes},
                               *python_);
  } else {
    spec.Root = LibraryHostRoot(
        {settings_.HostProgram, team_, count_, settings_.SpinMicroseconds, settings_.LogBytes}, *sealed_);
  }
  spec.Weak = settings_.Sandbox.Weak;
  spec.Bubblewrap = settings_.Sandbox.Bubblewrap;
  spec.Count = count_;
  spec.OutputFd = log_;
  spec.MemoryBytes = settings_.MemoryBytes;
  const double left = settings_.TeamCpuSeconds - CpuSeconds();
  // The kernel's limit is a stop for a host that burns while we do not look,
  // a second beyond the budget: our reading ends the team first. Past a
  // year it would never matter: none then, and no conversion of a huge
  // budget that would not fit.
  spec.CpuSeconds = left > 365.0 * 86400 ? 0 : left > 0 ? static_cast<uint64_t>(std::ceil(left)) + 1 : 1;
  spec.OutputBytes = settings_.LogBytes;
  spec.Group = group_.get();
  std::string problem;
  startedAt_ = Now();
  request_ = 0;  // a fresh channel
  answered_ = 0;
  postedValid_ = false;
  if (!host_.Start(spec, problem)) Note(problem);
}

SandboxedAgent::Launched SandboxedAgent::Await() {
  if (!host_.Running()) return Launched::Died;  // it could not be started
  // Loading costs the team's wall time too, from the start of the host.
  const int64_t limit = std::min(settings_.CallLimitMilliseconds * Million, WallLeft());
  const HostStart start = host_.WaitReady(startedAt_ + limit - Now());
  wallUsed_ += Now() - startedAt_;
  switch (start) {
    case HostStart::Ready:
      ready_ = true;
      return Launched::Ready;
    case HostStart::LoadFailed:
      refusal_ = python_ ? Printable(host_.LoadError()) : ShownLoadError(host_.LoadError(), *sealed_);
      Retire(nullptr);
      Note("the agent host cannot play the agent: " + refusal_);
      return Launched::Refused;
    case HostStart::Died:
      Retire(host_.HostStarted() ? "ended while loading the library" : "could not be started in its sandbox");
      return Launched::Died;
    case HostStart::TimedOut:
      Retire("took longer than the call limit to load the library and was ended");
      return Launched::TimedOut;
  }
  return Launched::Died;
}

bool SandboxedAgent::FinishStart(std::string& problem) {
  if (!sealed_ && !python_) {
    problem = sealProblem_;
    return false;
  }
  const Launched launched = Await();
  if (launched == Launched::Refused) {
    problem = refusal_;
    return false;
  }
  if (launched != Launched::Ready) startFault_ = LostCallFault(launched == Launched::TimedOut);
  return true;
}

void SandboxedAgent::PostBlock(const WorldSnapshot& view) {
  void* channel = host_.Channel();
  const ChannelLayout& layout = host_.Layout();
  std::memcpy(ViewBytes(channel, layout), view.Data(), layout.BlockBytes);
  std::memcpy(posted_.Data(), view.Data(), layout.BlockBytes);
  postedValid_ = true;
  HostControl& control = Control(channel);
  control.ViewPosted.store(control.ViewPosted.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void SandboxedAgent::Prepare(const WorldSnapshot& view) {
  // Only a host that is there and busy-waiting gains by it: a sleeping one
  // is not woken for it, and takes the block in with the batch.
  if (!ready_ || stopped_ || startFault_ || view.Size() != host_.Layout().BlockBytes) return;
  PostBlock(view);
}

void SandboxedAgent::Post(const WorldSnapshot& view, int32_t from, int32_t last, int32_t keep) {
  void* channel = host_.Channel();
  const ChannelLayout& layout = host_.Layout();
  HostControl& control = Control(channel);
  // The labels that changed since the block the host holds (the ones the
  // other team's calls just wrote), and then the block itself, which must
  // be this one but for them: checked, so that a host can never play on
  // another block than ours.
  int32_t low = count_, high = -1;
  if (postedValid_) {
    for (int32_t i = 0; i < count_; ++i) {
      if (std::memcmp(posted_.Label(i), view.Label(i), LabelBytes) == 0) continue;
      std::memcpy(posted_.Label(i), view.Label(i), LabelBytes);
      low = std::min(low, i);
      high = i;
    }
  }
  if (!postedValid_ || std::memcmp(posted_.Data(), view.Data(), layout.BlockBytes) != 0) {
    PostBlock(view);
    high = -1;  // the block has them all
  }
  if (high < low) {
    control.LabelCount = 0;
  } else if (high - low < InlineLabels) {
    control.LabelFirst = low;
    control.LabelCount = high - low + 1;
    for (int32_t i = low; i <= high; ++i) std::memcpy(control.Labels + (i - low) * LabelBytes, view.Label(i), LabelBytes);
  } else {
    char* labels = LabelBytesOf(channel, layout);
    for (int32_t i = 0; i < count_; ++i) std::memcpy(labels + i * LabelBytes, view.Label(i), LabelBytes);
    control.LabelCount = LabelsApart;
  }
  control.First = from;
  control.Last = last;
  control.Keep = keep;
  // Posted, then whether the host sleeps: a full barrier between the two,
  // as the host sets its flag and then looks at the request again.
  control.Request.store(++request_, std::memory_order_seq_cst);
  if (control.HostWaiting.load(std::memory_order_seq_cst) != 0) WakeWord(control.Request);
}

SandboxedAgent::Batch SandboxedAgent::AwaitSlowly(uint32_t base, uint32_t wanted, int64_t posted,
                                                  uint32_t& progress) {
  // Every time here is ours, read from our own clock: the host's counter
  // only says how many calls it finished, and only more of them moves us on.
  HostControl& control = Control(host_.Channel());
  const int64_t limit = settings_.CallLimitMilliseconds * Million;
  const int64_t wallEnd = posted + WallLeft();  // whatever the calls do
  const int64_t spin = settings_.SpinMicroseconds * 1000 / 2;
  // The deadline of the call under way, set when we saw it start.
  int64_t deadline = std::min(posted + limit, wallEnd);
  int64_t spinUntil = posted + spin;
  for (;;) {
    const uint32_t done = control.Done.load(std::memory_order_acquire);
    const uint32_t calls = control.Calls.load(std::memory_order_acquire);
    auto finished = static_cast<uint32_t>(CompletedCalls(base, calls, wanted));
    const int64_t now = Now();
    if (done == request_) finished = wanted;
    if (finished > progress) {
      progress = finished;
      deadline = std::min(now + limit, wallEnd);
      spinUntil = now + spin;
    }
    if (progress >= wanted) return Batch::Done;
    if (now < spinUntil) {
      SpinFor(
          [&] {
            return control.Done.load(std::memory_order_acquire) != done ||
                   control.Calls.load(std::memory_order_acquire) != calls;
          },
          spinUntil - now);
      continue;
    }
    if (now >= deadline) return now >= wallEnd ? Batch::WallSpent : Batch::TimedOut;
    if (CpuSpent(now)) return Batch::CpuSpent;
    control.SimulatorWaiting.store(1, std::memory_order_seq_cst);
    if (control.Done.load(std::memory_order_seq_cst) == done) {
      const int64_t left = deadline - now;
      WaitWord(control.Done, done, left < SliceNanoseconds ? left : SliceNanoseconds);
    }
    control.SimulatorWaiting.store(0, std::memory_order_relaxed);
    if (control.Done.load(std::memory_order_acquire) == done &&
        control.Calls.load(std::memory_order_acquire) == calls && !host_.Alive()) {
      return Batch::Died;
    }
  }
}

SandboxedAgent::Batch SandboxedAgent::RunBatch(WorldSnapshot& view, int32_t from, int32_t last, int32_t keep,
                                               WorldSnapshot& kept, AgentAnswer* answers, int32_t first,
                                               int32_t& completed) {
  const uint32_t base = answered_;
  Post(view, from, last, keep);
  const int64_t posted = Now();
  // Our host works: meanwhile the next team's host can take in its block.
  if (next_ != nullptr) next_->Prepare(view);
  HostControl& control = Control(host_.Channel());
  const auto wanted = static_cast<uint32_t>(last - from + 1);
  uint32_t progress = 0;
  Batch outcome = Batch::Done;
  // The host answers the whole batch with one word: a lone match's batch
  // ends within the first spin, with nothing else read.
  const uint32_t request = request_;
  const bool quick = SpinFor([&] { return control.Done.load(std::memory_order_acquire) == request; },
                             settings_.SpinMicroseconds * 1000 / 2);
  if (quick) {
    progress = wanted;
  } else {
    outcome = AwaitSlowly(base, wanted, posted, progress);
  }
  clock_ = Now();
  wallUsed_ += clock_ - posted;
  completed = static_cast<int32_t>(progress);
  answered_ += progress;
  void* channel = host_.Channel();
  const ChannelLayout& layout = host_.Layout();
  TakeAnswers(channel, layout, from, completed, keep, view, kept, answers + (from - first));
  // The host is done with the block until the next batch.
  PrefetchForWriting(ViewBytes(channel, layout), layout.BlockBytes);
  return outcome;
}

void SandboxedAgent::PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep,
                              WorldSnapshot& kept, AgentAnswer* answers) {
  int32_t i = first;
  while (i <= last) {
    if (!stopped_) StopWhenSpent();
    if (stopped_) {
      answers[i - first] = FaultAnswer(FaultKind::Budget);
      ++i;
      continue;
    }
    if (startFault_) {  // the first host never got ready: this call is lost
      answers[i - first] = FaultAnswer(*startFault_);
      startFault_.reset();
      ++i;
      continue;
    }
    if (!ready_) {
      if (restarts_ >= settings_.MaxRestarts) {
        Note("the agent host was restarted " + std::to_string(restarts_) +
             " times: the team's robots stand from now on");
        limits_ |= RestartLimit;
        stopped_ = true;
        continue;
      }
      ++restarts_;
      if (const Launched launched = Launch(); launched != Launched::Ready) {
        answers[i - first] = FaultAnswer(LostCallFault(launched == Launched::TimedOut));
        ++i;
        continue;
      }
    }
    int32_t completed = 0;
    const Batch outcome = RunBatch(view, i, last, keep, kept, answers, first, completed);
    i += completed;
    if (outcome == Batch::Done) break;
    switch (outcome) {
      case Batch::TimedOut:
        Retire("overran the call limit and was ended");
        break;
      case Batch::Died:
        Retire("ended during a call");
        break;
      default:  // a budget spent: said as the team stops
        Retire(nullptr);
        break;
    }
    answers[i - first] = FaultAnswer(LostCallFault(outcome == Batch::TimedOut));
    ++i;
  }
}

std::vector<std::string> SandboxedAgent::LimitsHit() const {
  std::vector<std::string> hit;
  const std::pair<unsigned, const char*> names[] = {
      {CallLimit, "call"}, {CpuLimit, "cpu"}, {WallLimit, "wall"}, {RestartLimit, "restarts"}};
  for (const auto& [bit, name] : names) {
    if (limits_ & bit) hit.emplace_back(name);
  }
  if (group_ && group_->MemoryLimitHit()) hit.emplace_back("memory");
  if (group_ && group_->ProcessLimitHit()) hit.emplace_back("processes");
  return hit;
}

void SandboxedAgent::AskToEnd() {
  if (ending_ || !ready_ || !host_.Alive()) return;
  HostControl& control = Control(host_.Channel());
  control.Quit.store(1, std::memory_order_seq_cst);
  control.Request.store(++request_, std::memory_order_seq_cst);
  WakeWord(control.Request);
  ending_ = true;
}

void SandboxedAgent::Finish(TeamFaults& faults, int64_t tick) {
  AskToEnd();
  if (!ending_) {
    Retire(nullptr);
    return;
  }
  ending_ = false;
  if (!host_.WaitExit(settings_.CallLimitMilliseconds * Million)) {
    faults.Note(FaultKind::TimeLimit, tick, 0);
    Retire("did not end within the call limit after the match");
    return;
  }
  const int status = host_.Status();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    faults.Note(FaultKind::HostDied, tick, 0);
    Retire("failed as the library was unloaded");
    return;
  }
  Retire(nullptr);
}

}  // namespace vfoot::sandbox
