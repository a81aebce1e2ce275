/*
 * Plays the matches that have no good result yet on a pool of threads, and writes the tables and
 * pages from the results. In PlayMissing the workers take jobs by index, run each through
 * PlayMatch, store the result and count it, while the calling thread shows progress and watches
 * for a stop. A stop request or a failed write sets Pool's Stopping, after which running process
 * groups are killed and no new job is taken. WriteStandings is separate and works from whatever
 * results it is given.
 */
#include "tournament/run_matches.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tournament/entrant_pages.h"
#include "tournament/report_html.h"
#include "tournament/report_model.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

// Of a type that a signal handler may write. Nothing sets it back, so a later PlayMissing in the
// same process stops as well.
volatile std::sig_atomic_t stopRequested = 0;

std::string Clock(double seconds) {
  // Rounded before it is split, so 59.6 seconds become 1:00 and not 0:60; 3725 gives 1:02:05.
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

// What the workers share.
struct Pool {
  // Guards Running, the counters and WriteFailure. Next and Stopping are atomic because workers
  // read them without the lock.
  std::mutex Lock;
  std::condition_variable Changed;
  std::set<pid_t> Running;
  std::atomic<size_t> Next{0};
  std::atomic<bool> Stopping{false};
  int32_t Finished = 0, Failed = 0, Busy = 0;
  std::string WriteFailure;
};

}  // namespace

void RequestStop() { stopRequested = 1; }

bool StopRequested() { return stopRequested != 0; }

std::string ProgressLine(int32_t done, int32_t running, int32_t total, double elapsed, double left) {
  std::string line = std::to_string(done) + "/" + std::to_string(total) + " done, " + std::to_string(running) +
                     " running, " + Clock(elapsed) + " elapsed";
  if (left >= 0) line += ", about " + Clock(left) + " left";
  return line;
}

RunSummary PlayMissing(const Plan& plan, const OutDir& out, const std::map<std::string, MatchResult>& earlier,
                       const RunnerCall& runner, int32_t jobs, bool progress,
                       const std::function<void(const MatchResult&)>& afterWrite) {
  RunSummary summary;
  summary.Total = static_cast<int32_t>(plan.Matches.size());
  std::vector<const MatchJob*> pending;
  for (const MatchJob& job : plan.Matches) {
    const auto found = earlier.find(job.Id);
    if (found == earlier.end() || found->second.Failed) {
      pending.push_back(&job);
    } else {
      ++summary.AlreadyDone;
    }
  }
  Pool pool;
  auto work = [&](size_t slot) {
    // Stopping is tested first, so no index is taken after a stop. Next++ gives each index to one
    // worker only; it may run past the end, which just ends the loop.
    for (size_t k; !pool.Stopping && (k = pool.Next++) < pending.size();) {
      const MatchJob& job = *pending[k];
      {
        std::lock_guard<std::mutex> hold(pool.Lock);
        ++pool.Busy;
      }
      pid_t pid = 0;
      const MatchResult result = PlayMatch(plan, job, out, runner, slot, [&](pid_t started) {
        std::lock_guard<std::mutex> hold(pool.Lock);
        pid = started;
        pool.Running.insert(started);
        // A stop that came before the runner was registered ends it too.
        if (pool.Stopping) ::kill(-started, SIGKILL);
      });
      // A match ended by the stop is not recorded; one that ended before it
      // is, and then counted, even when the stop comes while it is written.
      std::string failure;
      bool written = false;
      if (!pool.Stopping) {
        try {
          out.WriteResult(result);
          written = true;
        } catch (const WriteError& e) {
          failure = e.what();
        }
      }
      {
        // Its process is gone: a stop must not signal its id any more.
        std::lock_guard<std::mutex> hold(pool.Lock);
        pool.Running.erase(pid);
      }
      // Counted as finished once its page is there too, so that the run
      // ends with both.
      if (written && afterWrite && !pool.Stopping) afterWrite(result);
      std::lock_guard<std::mutex> hold(pool.Lock);
      --pool.Busy;
      if (!failure.empty()) {
        if (pool.WriteFailure.empty()) pool.WriteFailure = failure;
        pool.Stopping = true;
      } else if (written) {
        // Finished includes failed matches, and Failed counts them again on their own. A result
        // dropped because of a stop adds to neither.
        ++pool.Finished;
        pool.Failed += result.Failed;
      }
      pool.Changed.notify_all();
    }
  };
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  // With 8 jobs and 3 pending matches 3 threads start; a job count of 0 or less is taken as 1.
  const auto count = std::min<size_t>(static_cast<size_t>(std::max(jobs, 1)), std::max<size_t>(pending.size(), 1));
  for (size_t k = 0; k < count && !pending.empty(); ++k) workers.emplace_back(work, k);

  bool shown = false;
  for (;;) {
    std::unique_lock<std::mutex> hold(pool.Lock);
    // The timeout is needed because a stop request only sets a flag and wakes nobody; it also
    // keeps the clock moving.
    pool.Changed.wait_for(hold, std::chrono::milliseconds(100));
    const bool allDone = pool.Finished == static_cast<int32_t>(pending.size());
    // A stop that began with a write failure is not marked as an interruption.
    if (stopRequested && !pool.Stopping) {
      summary.Interrupted = true;
      pool.Stopping = true;
    }
    if (progress && !allDone) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // Uses this run's matches only: 3 of 12 finished after 60 seconds leave 60 / 3 * 9 = 180.
      // Before the first one finishes, -1 makes ProgressLine leave the estimate out.
      const double left =
          pool.Finished > 0 ? elapsed / pool.Finished * static_cast<double>(pending.size() - pool.Finished) : -1;
      const std::string line = ProgressLine(summary.AlreadyDone + pool.Finished, pool.Busy, summary.Total,
                                            elapsed, left);
      std::fprintf(stderr, "\r%s\033[K", line.c_str());
      shown = true;
    }
    if (pool.Stopping) {
      // The lock is held here, so no worker can take its id out of Running while it is being
      // signalled.
      for (const pid_t pid : pool.Running) ::kill(-pid, SIGKILL);
    }
    if (allDone || (pool.Stopping && pool.Busy == 0)) break;
  }
  // The workers use pool, pending and other locals by reference, so they must be joined before
  // this function returns or throws.
  for (std::thread& w : workers) w.join();
  if (shown) std::fprintf(stderr, "\r\033[K");
  summary.Played = pool.Finished;
  summary.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  summary.Failed = pool.Failed;
  if (!pool.WriteFailure.empty()) {
    throw WriteError(pool.WriteFailure + "; the tournament stopped, the results written before are kept");
  }
  return summary;
}

Standings WriteStandings(const Plan& plan, const OutDir& out, const std::map<std::string, MatchResult>& results) {
  const Standings standings = ComputeStandings(plan, results);
  WriteFileAtomically(out.Root() / "results.jsonl", ResultsJsonl(standings));
  WriteFileAtomically(out.Root() / "standings.csv", StandingsCsv(standings));
  WriteFileAtomically(out.Root() / "head_to_head.csv", HeadToHeadCsv(plan, standings));
  ReportModel model = MakeReportModel(plan, standings);
  // Only pages that are there are linked.
  for (const MatchResult& r : standings.Results) {
    // The error_code form doesn't throw; a page that can't be looked up simply counts as missing.
    std::error_code error;
    if (!r.Recording.empty() && fs::is_regular_file(out.Root() / OutDir::ViewerName(r.Id), error)) {
      model.Pages.insert(r.Id);
    }
  }
  // Both writers read model.Pages, so it has to be filled by now.
  WriteFileAtomically(out.Root() / "report.html", ReportHtml(model));
  WriteEntrantPages(out, model);
  return standings;
}

}  // namespace vfoot::tournament
