#include "record/writer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include "record/format.h"
#include "record/recording.h"

namespace vfoot::record {

// The records on their way: a ring both processes map, the recorder's count
// of bytes put in and the writer's of bytes taken out (both only grow).
struct SharedRecords {
  std::atomic<uint64_t> Written{0};
  std::atomic<uint64_t> Taken{0};
  std::atomic<uint32_t> WriterSleeping{0};  // the writer waits for a byte on the wake pipe
  std::size_t Capacity = 0;
  char* Ring() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// Room for some seconds of play before the recorder would wait.
constexpr std::size_t RingBytes = std::size_t{16} << 20;

// What the writer works with, all made before the fork: the child of a
// process with threads makes system calls and computes on memory it has,
// and allocates nothing.
struct WriterWork {
  SharedRecords* Shared = nullptr;
  int Wake = -1, Out = -1, Report = -1;
  ZSTD_CCtx* Zstd = nullptr;
  char* Buffer = nullptr;  // records taken, not yet complete
  std::size_t Capacity = 0;
  char* Compressed = nullptr;
  std::size_t CompressedSize = 0;
  const char* Temporary = nullptr;
  const char* Target = nullptr;
  const char* Folder = nullptr;
  bool Napping = false;  // looks again a while before it sleeps
};

// Napping pays only when the writer has a processor of its own to nap on.
// Held to one processor (as each match of a crowded tournament is), every
// nap would take the processor from the match for nothing.
bool SeveralProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) > 1;
}

// The writer keeps standard error (a sanitizer reports there) and its three
// descriptors; the rest (agent channels, the runner's output to a
// tournament) are not its to hold open.
void CloseAllBut(int a, int b, int c) {
  int keep[] = {2, a, b, c};
  std::sort(std::begin(keep), std::end(keep));
  unsigned from = 0;
  for (const int fd : keep) {
    if (static_cast<unsigned>(fd) > from) ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
    from = static_cast<unsigned>(fd) + 1;
  }
  ::close_range(from, ~0u, 0);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The bytes at the start of `data` that are whole framed records.
std::size_t WholeRecords(const char* data, std::size_t size) {
  std::size_t at = 0;
  while (size - at >= 5) {
    uint32_t length = 0;
    std::memcpy(&length, data + at + 1, 4);
    if (size - at < RecordFrameBytes + length) break;
    at += RecordFrameBytes + length;
  }
  return at;
}

// Whether the recorder is gone (it closed the wake pipe, or ended); takes
// any wake-up bytes waiting. Sleeps until either when `sleep`.
bool RecorderGone(int wake, bool sleep) {
  pollfd ready{wake, POLLIN, 0};
  if (::poll(&ready, 1, sleep ? -1 : 0) < 0) return false;
  char bytes[64];
  while (::read(wake, bytes, sizeof bytes) > 0) {
  }
  return (ready.revents & POLLHUP) != 0 && (ready.revents & POLLIN) == 0;
}

[[noreturn]] void RunWriter(const WriterWork& w) {
  // A Ctrl-C or a signal to the process group must not stop the writer
  // before the file is whole: it ends when the records end.
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ}) ::signal(s, SIG_IGN);
  for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(s, SIG_DFL);
  // Nor a kill -9 of the whole group: the recorder's end ends the records.
  ::setpgid(0, 0);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  CloseAllBut(w.Wake, w.Out, w.Report);

  int error = 0;
  // The disk is given what is written a megabyte at a time, without waiting
  // for it, so that the flush before the commit finds little left to do.
  off_t written = 0, handed = 0;
  const auto compress = [&](const char* data, std::size_t size, ZSTD_EndDirective mode) {
    ZSTD_inBuffer in{data, size, 0};
    for (;;) {
      ZSTD_outBuffer out{w.Compressed, w.CompressedSize, 0};
      const std::size_t left = ZSTD_compressStream2(w.Zstd, &out, &in, mode);
      if (ZSTD_isError(left)) {
        error = EIO;
        return;
      }
      if (!WriteAll(w.Out, w.Compressed, out.pos)) {
        error = errno != 0 ? errno : ENOSPC;
        return;
      }
      written += static_cast<off_t>(out.pos);
      if (written - handed >= (off_t{1} << 20)) {
        ::sync_file_range(w.Out, handed, written - handed, SYNC_FILE_RANGE_WRITE);
        handed = written;
      }
      if (left == 0 && in.pos == in.size) return;
    }
  };
  SharedRecords& shared = *w.Shared;
  uint64_t taken = 0;
  std::size_t have = 0;
  bool gone = false;
  for (;;) {
    const uint64_t written = shared.Written.load(std::memory_order_acquire);
    if (written == taken) {
      if (gone) break;  // everything the recorder put in is taken
      // Short naps instead of a sleep that the recorder would have to end
      // with a system call: a busy match hands over a batch every fraction
      // of a millisecond.
      const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(w.Napping ? 2 : 0);
      while (shared.Written.load(std::memory_order_acquire) == taken && std::chrono::steady_clock::now() < patience) {
        ::usleep(20);
      }
      if (shared.Written.load(std::memory_order_acquire) != taken) continue;
      shared.WriterSleeping.store(1);
      // Read again after saying so: a recorder that put records in before
      // it could see the flag would not wake us.
      gone = shared.Written.load() == taken ? RecorderGone(w.Wake, true) : RecorderGone(w.Wake, false);
      shared.WriterSleeping.store(0);
      continue;
    }
    // From the ring, which may wrap, into the buffer of whole records.
    const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(written - taken, w.Capacity - have));
    const std::size_t at = static_cast<std::size_t>(taken % shared.Capacity);
    const std::size_t first = std::min(count, shared.Capacity - at);
    std::memcpy(w.Buffer + have, shared.Ring() + at, first);
    std::memcpy(w.Buffer + have + first, shared.Ring(), count - first);
    have += count;
    taken += count;
    shared.Taken.store(taken, std::memory_order_release);
    const std::size_t whole = WholeRecords(w.Buffer, have);
    if (whole > 0) {
      SealRecords(w.Buffer, whole);
      // Flushed after every batch of ticks, and only then, so that a file
      // cut anywhere decodes up to the batch before the cut, and the same
      // match gives the same bytes however the records arrived.
      for (std::size_t record = 0; record < whole && error == 0;) {
        uint32_t length = 0;
        std::memcpy(&length, w.Buffer + record + 1, 4);
        const std::size_t size = RecordFrameBytes + length;
        const bool batch = static_cast<RecordType>(w.Buffer[record]) == RecordType::Ticks;
        compress(w.Buffer + record, size, batch ? ZSTD_e_flush : ZSTD_e_continue);
        record += size;
      }
      std::memmove(w.Buffer, w.Buffer + whole, have - whole);
      have -= whole;
    } else if (have == w.Capacity) {
      error = EMSGSIZE;  // a record larger than any announced: never written
      have = 0;
    }
  }
  // A record cut short by the recorder's end is left out.
  if (error == 0) compress(nullptr, 0, ZSTD_e_end);
  int code = error;
  if (code == 0) {
    code = output::CommitFile(w.Out, w.Temporary, w.Target, w.Folder);
  } else {
    ::close(w.Out);
    ::unlink(w.Temporary);
  }
  WriteAll(w.Report, reinterpret_cast<const char*>(&code), sizeof code);
  ::_exit(0);
}

}  // namespace

WriterProcess::WriterProcess(output::PendingFile& file, std::size_t largestRecord, const std::string& name)
    : target_(file.Target()) {
  const auto fail = [&name](const char* what, int code) {
    throw RecordError(name + ": cannot start writing the recording: " + what + ": " + std::strerror(code));
  };
  // Two of the largest records fit: a full buffer always holds a whole one.
  const std::size_t buffered = std::max<std::size_t>(2 * largestRecord + 4096, std::size_t{1} << 20);
  const std::size_t ring = std::max(RingBytes, buffered);
  mapped_ = sizeof(SharedRecords) + ring;
  void* memory = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (memory == MAP_FAILED) fail("no shared memory", errno);
  shared_ = new (memory) SharedRecords;
  shared_->Capacity = ring;
  int wake[2], report[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) fail("no pipe", errno);
  if (::pipe2(report, O_CLOEXEC) != 0) {
    const int code = errno;
    ::close(wake[0]);
    ::close(wake[1]);
    fail("no pipe", code);
  }

  const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> zstd(ZSTD_createCCtx(), ZSTD_freeCCtx);
  // The fastest standard level: a default match still fits well within its budget.
  ZSTD_CCtx_setParameter(zstd.get(), ZSTD_c_compressionLevel, 1);
  ZSTD_CCtx_setParameter(zstd.get(), ZSTD_c_checksumFlag, 1);
  // The stream is begun here, so that the context has all its memory before
  // the fork; what that writes is the frame's start.
  std::string compressed(ZSTD_CStreamOutSize(), '\0');
  ZSTD_inBuffer nothing{nullptr, 0, 0};
  ZSTD_outBuffer start{compressed.data(), compressed.size(), 0};
  if (ZSTD_isError(ZSTD_compressStream2(zstd.get(), &start, &nothing, ZSTD_e_flush))) fail("zstd", ENOMEM);
  file.Write(std::string_view(compressed.data(), start.pos));
  std::string buffer(buffered, '\0');

  WriterWork work;
  work.Shared = shared_;
  work.Wake = wake[0];
  work.Out = file.Descriptor();
  work.Report = report[1];
  work.Zstd = zstd.get();
  work.Buffer = buffer.data();
  work.Capacity = buffer.size();
  work.Compressed = compressed.data();
  work.CompressedSize = compressed.size();
  work.Temporary = file.TemporaryName();
  work.Target = file.TargetName();
  work.Folder = file.FolderName();
  work.Napping = SeveralProcessors();
  pid_ = ::fork();
  if (pid_ == 0) RunWriter(work);
  const int forkError = errno;
  ::close(wake[0]);
  ::close(report[1]);
  wake_ = wake[1];
  report_ = report[0];
  if (pid_ < 0) {
    ::close(wake_);
    ::close(report_);
    wake_ = report_ = -1;
    fail("no process", forkError);
  }
  file.HandOver();
}

WriterProcess::~WriterProcess() {
  Close();
  if (shared_) ::munmap(shared_, mapped_);
}

bool WriterProcess::Submit(std::string& records) {
  SharedRecords& shared = *shared_;
  const std::size_t size = records.size();
  // Full: the writer is a whole ring behind; wait for it (or its end).
  while (!broken_ && shared.Capacity - (written_ - shared.Taken.load(std::memory_order_acquire)) < size) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      broken_ = true;
      pid_ = -1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  if (!broken_) {
    const std::size_t at = static_cast<std::size_t>(written_ % shared.Capacity);
    const std::size_t first = std::min(size, shared.Capacity - at);
    std::memcpy(shared.Ring() + at, records.data(), first);
    std::memcpy(shared.Ring(), records.data() + first, size - first);
    written_ += size;
    shared.Written.store(written_);
    // Waking costs a system call: only for a writer that sleeps.
    if (shared.WriterSleeping.exchange(0) != 0) {
      const char byte = 1;
      [[maybe_unused]] const auto ignored = ::write(wake_, &byte, 1);
    }
  }
  records.clear();
  return !broken_;
}

std::string WriterProcess::Close() {
  if (closed_) return problem_;
  closed_ = true;
  if (wake_ >= 0) ::close(wake_);  // the writer takes what is left and ends
  int code = 0;
  std::size_t got = 0;
  while (report_ >= 0 && got < sizeof code) {
    const ssize_t n = ::read(report_, reinterpret_cast<char*>(&code) + got, sizeof code - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (report_ >= 0) ::close(report_);
  while (pid_ > 0 && ::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (got < sizeof code) {
    problem_ = "the process writing it ended before the file was whole";
  } else if (code == EMSGSIZE) {
    problem_ = "a record was larger than the writer was made for";
  } else if (code != 0) {
    problem_ = output::CommitMessage(target_, code);
  }
  return problem_;
}

}  // namespace vfoot::record
