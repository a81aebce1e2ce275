#include "record/stream_writer.h"

#include <sched.h>
#include <zstd.h>

#include <chrono>
#include <utility>

#include "record/format.h"

namespace vfoot::record {
namespace {

// Napping pays only when the thread has a processor of its own to nap on.
// Held to one processor (as each match of a crowded tournament is), every
// nap would take the processor from the match for nothing.
bool SeveralProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) > 1;
}

}  // namespace

StreamWriter::StreamWriter(std::FILE* out) : out_(out), zstd_(ZSTD_createCCtx()), napping_(SeveralProcessors()) {
  // The fastest standard level: a default match still fits well within its budget.
  ZSTD_CCtx_setParameter(zstd_, ZSTD_c_compressionLevel, 1);
  ZSTD_CCtx_setParameter(zstd_, ZSTD_c_checksumFlag, 1);
  pending_.reserve(64);
  spare_.reserve(64);
  thread_ = std::thread([this] { Run(); });
}

StreamWriter::~StreamWriter() { Close(); }

void StreamWriter::Submit(std::string& records) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(records));
    ++submitted_;
    queued_.store(submitted_);
    records.clear();
    if (!spare_.empty()) {
      records.swap(spare_.back());
      spare_.pop_back();
    }
  }
  // Waking a sleeping thread is a system call; the thread naps and looks
  // again a while before it sleeps.
  if (sleeping_.load()) wake_.notify_one();
}

void StreamWriter::Run() {
  std::vector<std::string> taken;
  taken.reserve(64);
  std::string compressed(ZSTD_CStreamOutSize(), '\0');
  bool failed = false;
  const auto compress = [&](const std::string& records, ZSTD_EndDirective mode) {
    ZSTD_inBuffer in{records.data(), records.size(), 0};
    for (;;) {
      ZSTD_outBuffer o{compressed.data(), compressed.size(), 0};
      const size_t left = ZSTD_compressStream2(zstd_, &o, &in, mode);
      if (ZSTD_isError(left)) {
        failed = true;
        return;
      }
      if (o.pos > 0 && std::fwrite(compressed.data(), 1, o.pos, out_) != o.pos) failed = true;
      if (left == 0) return;
    }
  };
  for (;;) {
    bool closing = false;
    int64_t seen = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      seen = done_;
    }
    // Short naps instead of a wait that Submit would have to end with a
    // system call: a busy match submits every fraction of a millisecond.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(napping_ ? 2 : 0);
    while (queued_.load() == seen && !closingSoon_.load() && std::chrono::steady_clock::now() < patience) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      sleeping_.store(true);
      wake_.wait(lock, [this] { return !pending_.empty() || closing_; });
      sleeping_.store(false);
      taken.swap(pending_);
      closing = closing_;
    }
    for (std::string& records : taken) {
      SealRecords(records);
      compress(records, ZSTD_e_flush);
    }
    if (closing) compress(std::string(), ZSTD_e_end);
    if (std::fflush(out_) != 0) failed = true;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (std::string& records : taken) {
        records.clear();
        spare_.push_back(std::move(records));
      }
      failed_ = failed_ || failed;
      done_ += static_cast<int64_t>(taken.size());
      if (closing) break;  // Close is called by the thread that submits: nothing follows
    }
    taken.clear();
    written_.notify_all();
  }
}

void StreamWriter::WaitWritten() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return done_ == submitted_; });
}

bool StreamWriter::Close() {
  if (closed_) return !failed_;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    closingSoon_.store(true);
  }
  wake_.notify_one();
  thread_.join();
  closed_ = true;
  if (std::fclose(out_) != 0) failed_ = true;
  ZSTD_freeCCtx(zstd_);
  return !failed_;
}

}  // namespace vfoot::record
