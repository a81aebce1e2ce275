// Writes a match page and, beside it, the exact values at a few ticks that
// the browser test compares with what the page shows:
//   make_match_page DIR SEED PAGE.html EXPECTED.json [TICKS]
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "played_match.h"
#include "web/match_page.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: make_match_page DIR SEED PAGE.html EXPECTED.json [TICKS]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::optional<int64_t> ticks;
  if (argc > 5) ticks = std::stoll(argv[5]);
  const vfoot::web::MatchFrames frames = vfoot::testing::PlayFrames(dir, std::stoi(argv[2]), ticks);
  {
    std::ofstream page(argv[3], std::ios::binary);
    vfoot::web::WriteMatchPage(frames, dir / "BMP", page);
  }

  // The first and last frames, a spread between, and each goal with its neighbours.
  const int64_t last = frames.Frames() - 1;
  std::set<int64_t> picked = {0, 1, last / 3, last / 2, last - 1, last};
  nlohmann::json goals = nlohmann::json::array();
  for (const auto& g : frames.Goals) {
    goals.push_back(g.Tick);
    picked.insert({g.Tick - 1, g.Tick, g.Tick + 1});
  }
  nlohmann::json samples = nlohmann::json::array();
  for (const int64_t t : picked) {
    if (t < 0 || t > last) continue;
    nlohmann::json bodies = nlohmann::json::array();
    for (int32_t i = 0; i < frames.BodyCount(); ++i) {
      const auto& b = frames.Body(t, i);
      bodies.push_back({{"x", b.X}, {"y", b.Y}, {"heading", b.Heading},
                        {"label", std::string(b.Label.begin(), b.Label.end())}});
    }
    const auto& c = frames.Clock[static_cast<std::size_t>(t)];
    samples.push_back({{"tick", t}, {"bodies", bodies}, {"half", c.Half}, {"minutes", c.Minutes},
                       {"seconds", c.Seconds}, {"right", c.GoalsRight}, {"left", c.GoalsLeft}});
  }
  std::ofstream(argv[4]) << nlohmann::json{{"frames", frames.Frames()}, {"bodies", frames.BodyCount()},
                                           {"goals", goals}, {"samples", samples}}
                                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
