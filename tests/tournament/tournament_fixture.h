// The fixture tournament: the example team, a still team and a ball chaser,
// two seeds, short matches, played by the program into a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Starts `command` (a shell command line), waits until `ready` holds and
// sends it `signal`; returns its wait status, or nullopt when it ended
// before it was ready.
inline std::optional<int> SignalWhen(const std::string& command, const std::function<bool()>& ready, int signal) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  while (!ready()) {
    // A program that dies early must fail the test, not hang it.
    if (::waitpid(pid, &status, WNOHANG) == pid) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::kill(pid, signal);
  ::waitpid(pid, &status, 0);
  return status;
}

// A process id that no process has any more.
inline pid_t DeadProcessId() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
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
  // A copy of the fixture's folder to change, its times kept so that its
  // pages stay newer than their recordings (and are not made again).
  static void CopyFixture(const fs::path& to) {
    const std::string copy = "cp -a '" + Fixture().string() + "' '" + to.string() + "'";
    ASSERT_EQ(RunProgram(Fixture().parent_path(), copy).status, 0);
  }
  static const std::string& Table() { return *table_; }
  static const std::string& FixtureErrors() { return *errors_; }

  ScratchFolder here_;

 private:
  static inline ScratchFolder* scratch_ = nullptr;
  static inline std::string* table_ = nullptr;
  static inline std::string* errors_ = nullptr;
};

}  // namespace vfoot::testing
