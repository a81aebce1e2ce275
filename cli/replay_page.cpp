#include "cli/replay_page.h"

#include <cstdio>
#include <sstream>

#include "cli/interruption.h"
#include "config/find_file.h"
#include "output/output_file.h"
#include "web/match_page.h"

namespace vfoot::cli {

std::array<std::string, 2> LibraryNames(const record::Replay& replay, const lang::Texts& texts) {
  std::array<std::string, 2> names;
  for (std::size_t team = 0; team < 2; ++team) {
    const std::string& name = replay.Data().Libraries[team].Name;
    names[team] = name.empty() ? lang::Arg(texts.Tr("MatchPage", "Команда %1"), {std::to_string(team + 1)}) : name;
  }
  return names;
}

web::MatchFrames ReplayFrames(record::Replay& replay, const std::array<std::string, 2>& teamNames) {
  const World& start = replay.Seek(0);
  web::MatchFrames frames = web::StartFrames(replay.Model(), start);
  const auto count = static_cast<std::size_t>(replay.LastTick() + 1);
  frames.Bodies.reserve(count * static_cast<std::size_t>(frames.BodyCount()));
  frames.Clock.reserve(count);
  // Sequential seeks step on from the previous tick, each checked against
  // the recording once: the frames end where it can no longer be trusted.
  // A goal is the tick whose score is one up on the tick before.
  MatchState before = start.State;
  for (int64_t t = 1; t <= replay.LastTick(); ++t) {
    const World& w = replay.Seek(t);
    if (w.Tick != t) break;
    const int32_t goal = w.State.GoalsRight > before.GoalsRight ? 1 : w.State.GoalsLeft > before.GoalsLeft ? 2 : 0;
    web::AddFrame(frames, w, goal);
    before = w.State;
  }
  if (!replay.Notice().empty()) frames.ShownTo = replay.LastTick();
  frames.TeamNames = teamNames;
  return frames;
}

bool WriteReplayPage(record::Replay& replay, const std::filesystem::path& matchDir, const std::filesystem::path& out,
                     const std::array<std::string, 2>& teamNames, const lang::Texts& texts) {
  try {
    const web::MatchFrames frames = ReplayFrames(replay, teamNames);
    // Stopped while the frames were made: no page rather than a part of one.
    if (Interrupted()) return false;
    std::ostringstream html;
    web::WriteMatchPage(frames, FileIn(matchDir, "BMP"), html, texts);
    output::WriteWhole(out, html.str());
    return true;
  } catch (const output::OutputError& e) {  // names the page
    std::fprintf(stderr, "vfoot-replay: %s; no page written\n", e.what());
    return false;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vfoot-replay: %s: no page written: %s\n", out.string().c_str(), e.what());
    return false;
  }
}

}  // namespace vfoot::cli
