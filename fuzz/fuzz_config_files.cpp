// Arbitrary contents for "arg.cfg", "TEAM1.cfg" and "TEAM2.cfg" (in that
// order, split at the byte 0x1E), read the way the match loader reads them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/config_error.h"
#include "config/match_file_names.h"
#include "config/readers.h"
#include "tests/support/model_world.h"

namespace {

// One directory per process for the three files, removed at exit.
struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vfoot-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, hence a modifiable string.
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

const std::filesystem::path& ScratchDir() {
  // Created at the first call and kept for all later inputs.
  static const Scratch scratch;
  return scratch.dir;
}

void WriteFile(const char* name, const uint8_t* data, size_t size) {
  // Truncates, so nothing of a longer previous input remains.
  std::FILE* file = std::fopen((ScratchDir() / name).c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// One Config serves the three files in turn, so the lines of one are freed before the next is
// read; ReadTeamFile frees its own.
void ReadMatchFiles(const std::filesystem::path& dir) {
  vfoot::Config config;
  vfoot::ReadLines(config, dir, vfoot::RulesFileName);
  vfoot::WarnAboutCutLines(config, 22);
  int32_t team1 = 0, team2 = 0;
  if (!vfoot::ReadTeamSizes(config, team1, team2)) {
    vfoot::FreeLines(config);
    return;
  }
  // Object 0 is the ball, hence the extra one: sizes 5 and 5 make 11 objects.
  vfoot::testing::ModelWorld world(team1 + team2 + 1);
  vfoot::Face& face = world.Face;
  // ReadTeamFile takes the number of robots to read from this count.
  world.Game.Team1Count = team1;
  const bool parameters = vfoot::ReadMatchParameters(config, world.Game, face);
  vfoot::FreeLines(config);
  if (!parameters) return;
  world.Game.Team1 = 1;
  world.Game.Team2 = 1 + team1;
  if (!vfoot::ReadTeamFile(config, world.Game, face, 1, dir, vfoot::Team1FileName)) return;
  vfoot::ReadTeamFile(config, world.Game, face, 2, dir, vfoot::Team2FileName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = data + size;
  const uint8_t* start = data;
  // The last file takes everything left, further 0x1E bytes included: a 1E b 1E c 1E d splits into
  // a, b and c 1E d.
  const std::size_t last = vfoot::MatchFileNames.size() - 1;
  for (std::size_t f = 0; f <= last; ++f) {
    const uint8_t* stop = start;
    while (stop < end && (*stop != 0x1E || f == last)) ++stop;
    WriteFile(vfoot::MatchFileNames[f], start, static_cast<size_t>(stop - start));
    // Without another separator the start stays at the end, and the remaining files are written
    // empty, not skipped.
    start = stop < end ? stop + 1 : end;
  }
  try {
    ReadMatchFiles(ScratchDir());
  } catch (const vfoot::ConfigError&) {
    std::abort();  // all three files exist: nothing may fail to open
  }
  return 0;
}
