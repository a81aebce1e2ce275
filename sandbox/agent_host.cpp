#include "sandbox/agent_host.h"

#include <linux/capability.h>
#include <signal.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "agents/agent_library.h"
#include "agents/agents.h"
#include "agents/library_agent.h"
#include "protocol/snapshot.h"
#include "sandbox/channel.h"
#include "sandbox/lockdown.h"

namespace vfoot::sandbox {
namespace {

// Standard output gets a buffer of ours before the library loads: stdio then
// never needs to ask the system what the descriptor is, which the locked
// down process may not.
char outputBuffer[4096];

void Publish(HostControl& control, HostState state) {
  control.State.store(static_cast<uint32_t>(state), std::memory_order_seq_cst);
  WakeWord(control.State);
}

// The host is the first process of its own process namespace, and there a
// signal without a handler that would end a normal process is ignored. So
// that raise(SIGTERM) or abort() end the host as they would end the
// simulator, these end it explicitly, as 128 + the signal's number.
void EndOnSignal(int signalNumber) { _exit(128 + signalNumber); }

void EndOnTerminatingSignals() {
  const int terminating[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGABRT, SIGTRAP, SIGUSR1, SIGUSR2,
                             SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF,
                             SIGIO,   SIGPWR,    SIGSYS,  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
  struct sigaction action {};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : terminating) sigaction(s, &action, nullptr);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaction(s, &action, nullptr);
}

// What the host holds of the simulator's posts: the last request it saw,
// and the block as the last post of one left it.
struct Posts {
  uint32_t Request = 0;  // a fresh channel: the first request may come before we look
  uint32_t View = 0;
};

// Takes in a block the simulator posted since the last look.
void TakeView(HostControl& control, void* channel, const ChannelLayout& layout, WorldSnapshot& view,
              Posts& seen) {
  const uint32_t posted = control.ViewPosted.load(std::memory_order_acquire);
  if (posted == seen.View) return;
  // Noted before the copy: a block posted again while we copy is copied again.
  seen.View = posted;
  std::memcpy(view.Data(), ViewBytes(channel, layout), layout.BlockBytes);
}

// Waits for the next request (or the end), taking in a block posted ahead
// of it as soon as it comes; false when asked to end.
bool NextRequest(HostControl& control, void* channel, const ChannelLayout& layout, WorldSnapshot& view,
                 Posts& seen, int64_t spinNanoseconds) {
  for (;;) {
    const bool asked = SpinFor(
        [&] {
          return control.Request.load(std::memory_order_acquire) != seen.Request ||
                 control.ViewPosted.load(std::memory_order_acquire) != seen.View;
        },
        spinNanoseconds);
    if (!asked) break;
    TakeView(control, channel, layout, view, seen);
    if (control.Request.load(std::memory_order_acquire) != seen.Request) break;
  }
  if (control.Request.load(std::memory_order_seq_cst) == seen.Request) {
    do {
      control.HostWaiting.store(1, std::memory_order_seq_cst);
      if (control.Request.load(std::memory_order_seq_cst) != seen.Request) break;
      WaitWord(control.Request, seen.Request, -1);
    } while (control.Request.load(std::memory_order_seq_cst) == seen.Request);
    // Cleared only by a host that slept: a store on the line the simulator
    // spins on would take it away from the simulator once a batch.
    control.HostWaiting.store(0, std::memory_order_relaxed);
  }
  seen.Request = control.Request.load(std::memory_order_acquire);
  TakeView(control, channel, layout, view, seen);
  return control.Quit.load(std::memory_order_acquire) == 0;
}

}  // namespace

void Serve(void* channel, int32_t count, TeamAgent& agent, bool byTeam, int64_t spinNanoseconds) {
  const ChannelLayout layout(count);
  HostControl& control = Control(channel);
  AnswerSlot* slots = Slots(channel, layout);
  const char* labels = LabelBytesOf(channel, layout);
  // The block as last posted, and the one the batch plays on.
  WorldSnapshot posted(count), view(count), kept(count);
  std::vector<AgentAnswer> answers(static_cast<std::size_t>(count));
  Posts seen;
  uint32_t calls = 0;
  while (NextRequest(control, channel, layout, posted, seen, spinNanoseconds)) {
    const int32_t first = control.First, last = control.Last, keep = control.Keep;
    if (first < 1 || last >= count || first > last) continue;
    // The answer slots are ours to write until the batch is done: owned
    // ahead, while the calls run, and not taken one by one as they end.
    PrefetchForWriting(slots + first, sizeof(AnswerSlot) * static_cast<std::size_t>(last - first + 1));
    // The block as posted, with the labels as they are now.
    const int32_t labelFirst = control.LabelFirst, labelCount = control.LabelCount;
    if (labelCount == LabelsApart) {
      for (int32_t i = 0; i < count; ++i) std::memcpy(posted.Label(i), labels + i * LabelBytes, LabelBytes);
    } else if (labelCount > 0 && labelCount <= InlineLabels && labelFirst >= 0 && labelFirst < count - labelCount + 1) {
      for (int32_t i = 0; i < labelCount; ++i) {
        std::memcpy(posted.Label(labelFirst + i), control.Labels + i * LabelBytes, LabelBytes);
      }
    }
    std::memcpy(view.Data(), posted.Data(), layout.BlockBytes);
    // A team played at once answers all its calls together; one played
    // robot by robot answers each call as it ends, so that each keeps its
    // own time limit.
    if (byTeam) agent.PlayTeam(view, first, last, keep, kept, answers.data());
    for (int32_t i = first; i <= last; ++i) {
      AgentAnswer& answer = answers[i - first];
      if (!byTeam) agent.PlayTeam(view, i, i, keep, kept, &answer);
      AnswerSlot& slot = slots[i];
      slot.Turn = answer.Turn;
      slot.Accel = answer.Accel;
      slot.Faulted = answer.Fault ? 1 : 0;
      slot.Fault = static_cast<uint8_t>(answer.Fault.value_or(FaultKind::Exception));
      // Commands that are not finite the simulator sees and judges itself.
      if (answer.Fault == FaultKind::NonFinite) {
        slot.Turn = slot.Accel = std::numeric_limits<double>::quiet_NaN();
        slot.Faulted = 0;
      }
      std::memcpy(slot.Label, view.Label(i), sizeof slot.Label);
      if (i == keep) std::memcpy(KeptBytes(channel, layout), kept.Data(), layout.BlockBytes);
      // A line the simulator reads only while it waits long: it learns from
      // it when each call of a slow batch ended, for the calls' time limits.
      control.Calls.store(++calls, std::memory_order_release);
    }
    // The whole batch in one word, and a wake only for a simulator that
    // sleeps: one per batch, not one per robot.
    control.Done.store(seen.Request, std::memory_order_seq_cst);
    if (control.SimulatorWaiting.load(std::memory_order_seq_cst) != 0) WakeWord(control.Done);
  }
}

namespace {

// The descriptor a library named /proc/self/fd/N is read through, or -1.
int LibraryFd(const std::string& library) {
  constexpr std::string_view prefix = "/proc/self/fd/";
  if (!library.starts_with(prefix)) return -1;
  return std::atoi(library.c_str() + prefix.size());
}

// Only the log (standard output and error) and the channel stay open, and
// the library's descriptor until it is loaded.
void CloseInherited(int channel, int library) {
  close(STDIN_FILENO);
  int kept[] = {channel, library};
  if (kept[1] >= 0 && kept[1] < kept[0]) std::swap(kept[0], kept[1]);
  unsigned from = STDERR_FILENO + 1;
  for (int fd : kept) {
    if (fd < 0 || static_cast<unsigned>(fd) < from) continue;
    if (static_cast<unsigned>(fd) > from) syscall(SYS_close_range, from, static_cast<unsigned>(fd) - 1, 0u);
    from = static_cast<unsigned>(fd) + 1;
  }
  syscall(SYS_close_range, from, ~0u, 0u);
}

// No privilege survives into the library: none gained by exec, no
// capability (in the weak sandbox the simulator's may be many), not
// dumpable, so that no process of the same user may trace or read it.
void DropPrivileges(uint64_t logBytes) {
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  syscall(SYS_capset, &header, none);
  // The namespace tool needed room to copy the library into the root.
  if (logBytes > 0) {
    const rlimit limit{static_cast<rlim_t>(logBytes), static_cast<rlim_t>(logBytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
}

}  // namespace

[[noreturn]] void FailLoading(void* channel, const std::string& problem) {
  HostControl& control = Control(channel);
  std::snprintf(control.Error, sizeof control.Error, "%s", problem.c_str());
  Publish(control, HostState::LoadFailed);
  _exit(0);
}

void PublishReady(void* channel, uint32_t entries) {
  HostControl& control = Control(channel);
  control.Entries = entries;
  Publish(control, HostState::Ready);
}

void* PrepareHost(const HostArguments& arguments, int keepFd) {
  const ChannelLayout layout(arguments.Count);
  struct stat about {};
  void* channel = MAP_FAILED;
  if (fstat(arguments.Channel, &about) == 0 && static_cast<uint64_t>(about.st_size) >= layout.Total) {
    channel = mmap(nullptr, layout.Total, PROT_READ | PROT_WRITE, MAP_SHARED, arguments.Channel, 0);
  }
  if (channel == MAP_FAILED) {
    std::fprintf(stderr, "%s: no channel %d: this program is started by the simulator\n",
                 program_invocation_short_name, arguments.Channel);
    return nullptr;
  }
  CloseInherited(arguments.Channel, keepFd);
  clearenv();  // started without one, but the namespace tool sets PWD
  DropPrivileges(arguments.LogBytes);
  std::setvbuf(stdout, outputBuffer, _IOLBF, sizeof outputBuffer);
  EndOnTerminatingSignals();
  std::string problem;
  if (!LockDownLoading(problem)) FailLoading(channel, problem);
  return channel;
}

int RunHost(const HostArguments& arguments) {
  const int libraryFd = LibraryFd(arguments.Library);
  void* channel = PrepareHost(arguments, libraryFd);
  if (channel == nullptr) return 2;
  std::string problem;
  void* library = OpenLibrary(arguments.Library, problem);
  if (libraryFd >= 0) close(libraryFd);
  if (library == nullptr) FailLoading(channel, problem);
  std::string missing1, missing2;
  void* team1 = FindEntry(library, "Team1_Agent", missing1);
  void* team2 = FindEntry(library, "Team2_Agent", missing2);
  const uint32_t entries = (team1 != nullptr ? HasTeam1Entry : 0) | (team2 != nullptr ? HasTeam2Entry : 0);
  if (arguments.Team == 0) {
    PublishReady(channel, entries);
    _exit(0);
  }
  void* entry = arguments.Team == 1 ? team1 : team2;
  if (entry == nullptr) FailLoading(channel, arguments.Team == 1 ? missing1 : missing2);

  // The fault handlers stay installed for the host's life: the locked-down
  // process could not install them call by call.
  const AgentCallScope calls;
  if (!LockDown(problem)) FailLoading(channel, problem);
  PublishReady(channel, entries);
  LibraryAgent agent(reinterpret_cast<AgentEntry>(entry));
  Serve(channel, arguments.Count, agent, false, arguments.SpinMicroseconds * 1000);
  // The library's destructors run now, as they would at the end of the
  // simulator's own process.
  std::exit(0);
}

}  // namespace vfoot::sandbox
