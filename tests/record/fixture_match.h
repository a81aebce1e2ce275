// The one fixture of the recording tests: a short match on the default
// configuration with the example teams, its ball started beside the right
// goal and a one-second stall limit, so that 1300 ticks hold a goal, a
// stall restart and the half; recorded once by the runner for all tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "../cli/run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::testing {

inline constexpr int32_t FixtureSeed = 2;
inline constexpr int64_t FixtureTicks = 1300;

class FixtureMatch {
 public:
  static const FixtureMatch& Get() {
    static const FixtureMatch fixture;
    return fixture;
  }
  const std::filesystem::path& Dir() const { return dir_.path(); }
  std::filesystem::path Recording() const { return Dir() / "fixture.vfr"; }
  // The runner's text output when it recorded the fixture (with --hash).
  const std::string& RunnerOutput() const { return output_; }

 private:
  FixtureMatch() {
    namespace fs = std::filesystem;
    const fs::path match = VFOOT_MATCH_DIR;
    dir_.CopyFrom(match, {"TEAM1.cfg", "TEAM2.cfg", "Team1.dll", "Team2.dll"});
    fs::copy(match / "BMP", Dir() / "BMP", fs::copy_options::recursive);
    std::istringstream in(Slurp(match / "arg.cfg"));
    std::string arg;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      const char* value = n == 3 ? "1" : n == 18 ? "336" : n == 19 ? "140" : n == 22 ? "60" : nullptr;
      if (value) line = std::regex_replace(line, std::regex(R"(\([^)]*\))"), std::string("(") + value + ")");
      arg += line + "\n";
    }
    dir_.Write("arg.cfg", arg);
    // In process: the sandbox's wall-clock limit could change the match on a
    // busy machine, and the tests compare it with one played in process.
    const ProgramResult r = RunProgram(Dir(), std::string(VFOOT_RUNNER) + " --in-process --seed " + std::to_string(FixtureSeed) +
                                                 " --ticks " + std::to_string(FixtureTicks) +
                                                 " --hash --record fixture.vfr");
    if (r.status != 0) std::abort();
    output_ = r.out;
  }

  ScratchFolder dir_;
  std::string output_;
};

// Runs `command` in the fixture's folder.
inline ProgramResult InFixture(const std::string& command) { return RunProgram(FixtureMatch::Get().Dir(), command); }

}  // namespace vfoot::testing
