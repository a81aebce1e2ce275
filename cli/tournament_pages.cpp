#include "cli/tournament_pages.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "cli/replay_page.h"
#include "record/replay.h"
#include "tournament/match_result.h"

namespace vfoot::cli {

namespace fs = std::filesystem;

namespace {

bool UpToDate(const fs::path& page, const fs::path& recording) {
  std::error_code e1, e2;
  const auto made = fs::last_write_time(page, e1);
  const auto recorded = fs::last_write_time(recording, e2);
  return !e1 && !e2 && made >= recorded;
}

}  // namespace

int32_t WriteTournamentPages(const tournament::Plan& plan, const tournament::OutDir& out, int32_t jobs) {
  struct Page {
    fs::path Recording, Html;
    std::array<std::string, 2> Names;
  };
  std::vector<Page> pages;
  for (const auto& [id, result] : out.LoadResults(plan)) {
    if (result.Failed || result.Recording.empty()) continue;
    Page page{out.Root() / result.Recording, out.Root() / tournament::OutDir::ViewerName(id), {result.Team1, result.Team2}};
    if (!UpToDate(page.Html, page.Recording)) pages.push_back(std::move(page));
  }
  if (pages.empty()) return 0;
  std::error_code ignored;
  fs::create_directories(out.Root() / "viewer", ignored);

  std::atomic<std::size_t> next{0};
  std::atomic<int32_t> missing{0};
  auto work = [&] {
    for (std::size_t k; (k = next++) < pages.size();) {
      const Page& p = pages[k];
      try {
        record::Replay replay(p.Recording);
        if (!WriteReplayPage(replay, plan.Settings.MatchDir, p.Html, p.Names, "vfoot-tournament", "../report.html")) ++missing;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "vfoot-tournament: %s: no page written: %s\n", p.Html.string().c_str(), e.what());
        ++missing;
      }
    }
  };
  std::vector<std::thread> workers;
  const auto count = static_cast<std::size_t>(std::clamp<int32_t>(jobs, 1, static_cast<int32_t>(pages.size())));
  for (std::size_t w = 0; w < count; ++w) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  return missing;
}

}  // namespace vfoot::cli
