// The match pages made after the matches (by collect, or those a run could
// not make as their matches ended): Ctrl-C stops them at once and
// leaves only whole pages, what a killed writer left goes on the next run,
// and pages that cannot be written fail the run instead of being linked.
#include <fstream>

#include "tournament_fixture.h"

namespace vfoot::testing {
namespace {

constexpr auto npos = std::string::npos;

TEST_F(FixtureTournament, CtrlCStopsThePagesAndTheNextRunMakesTheRest) {
  const fs::path out = here_.path() / "out";
  CopyFixture(out);
  for (const char* id : {"0001", "0002", "0003", "0004"}) fs::remove(out / "viewer" / (std::string(id) + ".html"));
  const std::string killed = "0002.html.part-" + std::to_string(DeadProcessId());
  std::ofstream(out / "viewer" / killed) << "<!DOCTYPE html>";

  // One page at a time, stopped once the first is there.
  const std::string command = "exec " + std::string(VFOOT_TOURNAMENT) + " " + FixtureArguments() +
                              " --jobs 1 --out " + out.string() + " >/dev/null 2>&1";
  const auto status = SignalWhen(command, [&] { return fs::exists(out / "viewer/0001.html"); }, SIGINT);
  ASSERT_TRUE(status) << "the run ended before its first page";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 130) << *status;
  EXPECT_FALSE(fs::exists(out / "viewer/0004.html")) << "it went on writing pages";
  for (const auto& entry : fs::directory_iterator(out / "viewer")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".html") && !name.starts_with(".")) << name << " was left";
  }
  const std::string report = Slurp(out / "report.html");
  EXPECT_EQ(report.find("href=\"viewer/0004.html\""), npos);
  EXPECT_NE(report.find("страницы нет"), npos);  // the report's words are Russian unless --lang says otherwise

  const ProgramResult resumed = Tournament(here_.path(), FixtureArguments() + " --out out");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(FinalFiles(out), FinalFiles(Fixture()));
}

// Made by collect, or as each match ends (which leaves the pages it could
// not make to the phase after the matches, which names them).
TEST_F(FixtureTournament, PagesThatCannotBeWrittenFailAndAreNotLinked) {
  for (const bool played : {false, true}) {
    const fs::path out = here_.path() / (played ? "played" : "collected");
    if (played) {
      fs::create_directories(out);
    } else {
      CopyFixture(out);
      fs::remove_all(out / "viewer");
    }
    std::ofstream(out / "viewer") << "a file where the pages' folder belongs";
    const std::string command = played ? FixtureArguments() + " --out " + out.string() : "collect " + out.string();
    const ProgramResult run = Tournament(here_.path(), command);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find("no page: cannot write " + (out / "viewer/0001.html").string()), npos) << run.err;
    EXPECT_NE(run.err.find("12 match pages could not be written"), npos) << run.err;
    const std::string report = Slurp(out / "report.html");
    EXPECT_EQ(report.find("href=\"viewer/"), npos);
    EXPECT_NE(report.find("Нет страниц матчей: 12"), npos);
    EXPECT_EQ(Slurp(out / "entrants/example.so.html").find("viewer/"), npos);
  }
}

}  // namespace
}  // namespace vfoot::testing
