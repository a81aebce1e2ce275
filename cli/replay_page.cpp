#include "cli/replay_page.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "config/find_file.h"
#include "web/match_page.h"

namespace vfoot::cli {

std::array<std::string, 2> LibraryNames(const record::Replay& replay) {
  std::array<std::string, 2> names;
  for (std::size_t team = 0; team < 2; ++team) {
    const std::string& name = replay.Data().Libraries[team].Name;
    names[team] = name.empty() ? "Team " + std::to_string(team + 1) : name;
  }
  return names;
}

web::MatchFrames ReplayFrames(record::Replay& replay, const std::array<std::string, 2>& teamNames) {
  const World& start = replay.Seek(0);
  web::MatchFrames frames = web::StartFrames(start.Game, start.State);
  const auto& goals = replay.Goals();
  auto goal = goals.begin();
  // Sequential seeks step on from the previous tick.
  for (int64_t t = 1; t <= replay.LastTick(); ++t) {
    const World& w = replay.Seek(t);
    while (goal != goals.end() && goal->Tick < t) ++goal;
    web::AddFrame(frames, w.Game, w.State, goal != goals.end() && goal->Tick == t ? goal->Result : 0);
  }
  frames.TeamNames = teamNames;
  return frames;
}

bool WriteReplayPage(record::Replay& replay, const std::filesystem::path& matchDir, const std::filesystem::path& out,
                     const std::array<std::string, 2>& teamNames) {
  const std::filesystem::path bmp = FileIn(matchDir, "BMP");
  std::filesystem::path temporary = out;
  temporary += ".part-" + std::to_string(::getpid());
  try {
    const web::MatchFrames frames = ReplayFrames(replay, teamNames);
    std::ofstream file(temporary, std::ios::binary);
    if (!file) throw web::PageError("cannot write " + temporary.string());
    web::WriteMatchPage(frames, bmp, file);
    file.close();
    if (!file) throw web::PageError("cannot write " + temporary.string());
    std::filesystem::rename(temporary, out);
    return true;
  } catch (const std::exception& e) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    std::fprintf(stderr, "vfoot-replay: %s: no page written: %s\n", out.string().c_str(), e.what());
    return false;
  }
}

}  // namespace vfoot::cli
