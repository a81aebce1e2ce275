// The fixture tournament: the example team, a still team and a ball chaser,
// two seeds, short matches, played by the program into a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::testing {

namespace fs = std::filesystem;

inline std::string Entrant(const std::string& file) { return std::string(VFOOT_ENTRANTS) + "/" + file; }

// Everything the fixture tournament is made of, but its output folder. Its
// agents are our own, so they run inside the runner (sandboxed hosts cost
// ten times as much); the other tests take the sandboxed default.
inline std::string FixtureArguments() {
  return Entrant("example.so") + " " + Entrant("still.so") + " " + Entrant("chaser.so") +
         " --match " VFOOT_MATCH_DIR " --seeds 2 --master-seed 5 --ticks 6000 --in-process";
}

inline ProgramResult Tournament(const fs::path& dir, const std::string& arguments) {
  return RunProgram(dir, std::string(VFOOT_TOURNAMENT) + " " + arguments);
}

// The files that must be byte-identical between two runs of one tournament.
inline std::map<std::string, std::string> FinalFiles(const fs::path& out) {
  std::map<std::string, std::string> files;
  for (const char* name : {"standings.csv", "head_to_head.csv", "results.jsonl", "report.html"}) {
    files[name] = Slurp(out / name);
  }
  return files;
}

inline int ResultCount(const fs::path& out) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(out / "matches", error)) {
    count += entry.path().extension() == ".json" && !entry.path().filename().string().starts_with(".");
  }
  return count;
}

// Plays the fixture once per test program; tests compare their own runs
// with it.
class FixtureTournament : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchFolder;
    const ProgramResult run = Tournament(scratch_->path(), FixtureArguments() + " --jobs 4 --out fixture");
    ASSERT_EQ(run.status, 0) << run.err;
    table_ = new std::string(run.out);
    errors_ = new std::string(run.err);
  }
  static void TearDownTestSuite() {
    delete scratch_;
    delete table_;
    delete errors_;
  }
  static fs::path Fixture() { return scratch_->path() / "fixture"; }
  static const std::string& Table() { return *table_; }
  static const std::string& FixtureErrors() { return *errors_; }

  ScratchFolder here_;

 private:
  static inline ScratchFolder* scratch_ = nullptr;
  static inline std::string* table_ = nullptr;
  static inline std::string* errors_ = nullptr;
};

}  // namespace vfoot::testing
