// Compresses and writes a recording's records on a thread of its own, so
// that the match goes on while zstd and the disk work.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ZSTD_CCtx_s ZSTD_CCtx;

namespace vfoot::record {

class StreamWriter {
 public:
  // Appends one zstd frame to `out`, which it owns from now on.
  explicit StreamWriter(std::FILE* out);
  ~StreamWriter();
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;

  // Takes `records` (framed by AppendUnsealed) to be sealed, compressed and written, flushed so that a reader
  // of the file sees them; `records` is left empty (with the capacity of a
  // buffer used before, so that handing over allocates nothing once warm).
  void Submit(std::string& records);
  // Waits until everything submitted so far is in the file.
  void WaitWritten();
  // Ends the frame, waits until everything is written and closes the file.
  // False when any compression or write failed.
  bool Close();

 private:
  void Run();

  std::FILE* out_;
  ZSTD_CCtx* zstd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::string> pending_;  // submitted, not yet taken by the thread
  std::vector<std::string> spare_;    // written buffers, for Submit to hand back
  std::condition_variable written_;
  int64_t submitted_ = 0, done_ = 0;  // buffers handed over, buffers written
  std::atomic<int64_t> queued_{0};      // == submitted_, readable without the lock
  std::atomic<bool> sleeping_{false};   // the thread waits on wake_: Submit must notify
  std::atomic<bool> closingSoon_{false};  // closing_, readable without the lock
  const bool napping_;                  // looks again a while before it sleeps
  bool closing_ = false;
  bool failed_ = false;
  bool closed_ = false;
  std::thread thread_;
};

}  // namespace vfoot::record
