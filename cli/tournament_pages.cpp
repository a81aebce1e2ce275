/*
 * Turns tournament recordings into HTML match pages, one at a time or as a batch on several
 * threads. Both ways ask NeededPage whether a page is due, build its text in memory with BuildPage
 * and write it in one piece. In the batch the workers claim pages by index under one mutex while
 * the calling thread shows progress and waits. A stop request is looked at between the steps, and
 * a page caught by it is dropped without being counted as a problem.
 */
#include "cli/tournament_pages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/replay_page.h"
#include "config/find_file.h"
#include "lang/texts.h"
#include "record/replay.h"
#include "tournament/run_matches.h"
#include "web/match_page.h"

namespace vfoot::cli {

namespace fs = std::filesystem;

namespace {

bool UpToDate(const fs::path& page, const fs::path& recording) {
  // The error codes keep a missing file from throwing. A page that does not exist yet sets e1 and
  // so counts as out of date, and equal times count as up to date.
  std::error_code e1, e2;
  const auto made = fs::last_write_time(page, e1);
  const auto recorded = fs::last_write_time(recording, e2);
  return !e1 && !e2 && made >= recorded;
}

struct Page {
  fs::path Recording, Html;
  std::array<std::string, 2> Names;
};

// The page's bytes, or "" when a stop came while they were being made.
std::string BuildPage(const Page& p, const fs::path& bmp, const lang::Texts& texts) {
  record::Replay replay(p.Recording);
  // Reading the recording and making its frames are separate steps with a look at the stop after
  // each, so a stop need not wait for the whole page.
  if (tournament::StopRequested()) return "";
  const web::MatchFrames frames = ReplayFrames(replay, p.Names);
  if (tournament::StopRequested()) return "";
  std::ostringstream html;
  // The link climbs one folder, so it holds only while pages lie one level below the report.
  web::WriteMatchPage(frames, bmp, html, texts, "../report.html");
  return html.str();
}

// The page `result` needs made, if any.
std::optional<Page> NeededPage(const tournament::OutDir& out, const tournament::MatchResult& result) {
  // A failed match or one without a recording has nothing to show, which is no problem to report.
  if (result.Failed || result.Recording.empty()) return std::nullopt;
  Page page{out.Root() / result.Recording, out.Root() / tournament::OutDir::ViewerName(result.Id),
            {result.Team1, result.Team2}};
  if (UpToDate(page.Html, page.Recording)) return std::nullopt;
  return page;
}

}  // namespace

bool WriteTournamentPage(const tournament::Plan& plan, const tournament::OutDir& out,
                         const tournament::MatchResult& result) {
  const auto page = NeededPage(out, result);
  if (!page) return false;
  try {
    std::error_code ignored;
    fs::create_directories(page->Html.parent_path(), ignored);
    const std::string html = BuildPage(*page, FileIn(plan.Settings.MatchDir, "BMP"), lang::Texts(plan.Settings.Lang));
    // Asked once more because a stop may come after BuildPage made its last check; the finished
    // text is then thrown away.
    if (html.empty() || tournament::StopRequested()) return false;
    tournament::WriteFileAtomically(page->Html, html);
    return true;
  } catch (const std::exception&) {
    return false;  // said when the pages that are missing are made
  }
}

PagesWritten WriteTournamentPages(const tournament::Plan& plan, const tournament::OutDir& out,
                                  const std::map<std::string, tournament::MatchResult>& results, int32_t jobs,
                                  bool progress) {
  PagesWritten outcome;
  std::vector<Page> pages;
  for (const auto& [id, result] : results) {
    // The list is complete before the first worker starts and does not change afterwards, so
    // workers may read their entries without the lock.
    if (auto page = NeededPage(out, result)) pages.push_back(std::move(*page));
  }
  if (pages.empty()) return outcome;
  const auto start = std::chrono::steady_clock::now();
  std::error_code ignored;
  fs::create_directories(out.Root() / "viewer", ignored);
  const fs::path bmp = FileIn(plan.Settings.MatchDir, "BMP");
  const lang::Texts texts(plan.Settings.Lang);

  std::mutex lock;
  std::condition_variable changed;
  // next counts the pages claimed and ended those finished, so ended <= next <= pages.size().
  // Both, and `outcome` while workers run, are touched only under `lock`.
  std::size_t next = 0, ended = 0;
  auto work = [&] {
    for (;;) {
      std::size_t k;
      {
        std::lock_guard<std::mutex> hold(lock);
        // The test and the increment below share one hold of the lock, so no page goes to two
        // workers and none is claimed once a stop is seen.
        if (next == pages.size() || tournament::StopRequested()) break;
        k = next++;
      }
      const Page& p = pages[k];
      std::string problem;
      bool written = false;
      try {
        // Built without the lock, which is what lets pages be made side by side; bmp and texts are
        // shared but const.
        const std::string html = BuildPage(p, bmp, texts);
        if (!html.empty() && !tournament::StopRequested()) {
          tournament::WriteFileAtomically(p.Html, html);
          written = true;
        }
      } catch (const tournament::WriteError& e) {  // names the file
        problem = e.what();
      } catch (const std::exception& e) {
        problem = p.Html.string() + ": " + e.what();
      }
      std::lock_guard<std::mutex> hold(lock);
      // Counted for written, failed and dropped pages alike: the wait below ends only when ended
      // has caught up with next.
      ++ended;
      outcome.Written += written;
      if (!problem.empty()) outcome.Problems.push_back(std::move(problem));
      changed.notify_all();
    }
    // A stop seen here ends the wait below at once.
    std::lock_guard<std::mutex> hold(lock);
    changed.notify_all();
  };
  std::vector<std::thread> workers;
  // With 3 pages, 8 jobs start 3 workers and 0 jobs start 1. The early return for an empty list
  // keeps the upper bound at 1 or more, as clamp requires.
  const auto count = static_cast<std::size_t>(std::clamp<int32_t>(jobs, 1, static_cast<int32_t>(pages.size())));
  for (std::size_t w = 0; w < count; ++w) workers.emplace_back(work);

  bool shown = false;
  {
    std::unique_lock<std::mutex> hold(lock);
    // Until every page begun has ended, and no more will begin.
    while (!(ended == next && (next == pages.size() || tournament::StopRequested()))) {
      if (progress) {
        std::fprintf(stderr, "\rwriting pages %zu/%zu\033[K", ended, pages.size());
        shown = true;
      }
      // Waiting releases the lock so that workers can go on. The timeout makes the loop look at
      // the stop again even when no worker has notified.
      changed.wait_for(hold, std::chrono::milliseconds(100));
    }
  }
  // Joined after the lock is released: each worker takes it once more before it returns, so
  // joining inside the block above could wait forever.
  for (std::thread& w : workers) w.join();
  if (shown) std::fprintf(stderr, "\r\033[K");
  // Problems in the order of the pages, whichever worker met them.
  std::sort(outcome.Problems.begin(), outcome.Problems.end());
  // Pages dropped by the stop are neither written nor failed.
  const auto accounted = static_cast<std::size_t>(outcome.Written) + outcome.Problems.size();
  // A stop alone does not mean interrupted. Of 10 pages, 6 written and 1 failed leave 3 dropped,
  // so 7 < 10 sets it; a stop after all 10 are accounted for does not.
  outcome.Interrupted = tournament::StopRequested() && accounted < pages.size();
  outcome.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

}  // namespace vfoot::cli
