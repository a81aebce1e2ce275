// vfoot-tournament end to end on the fixture tournament: the standings, a
// kill in the middle, dying matches, a changed library, bad entrants, and a
// plan run through GNU parallel.
#include <algorithm>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tournament_fixture.h"

namespace vfoot::testing {
namespace {

// Runs the tournament program as a separate process and judges it by its exit status, its messages
// and the files it leaves. The FixtureTournament tests share one complete run, played once before
// them, and several compare the final files of their own runs with it byte for byte. The other
// tests play or refuse small tournaments of their own in a scratch folder. CsvRows turns the
// standings text into rows of fields for the tests that check single columns.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    rows.emplace_back();
    std::istringstream fields(line);
    // Each comma ends a field, as quotes are not interpreted, and an empty field at the end of a
    // line is dropped: "a,b," gives two fields.
    for (std::string field; std::getline(fields, field, ',');) rows.back().push_back(field);
  }
  return rows;
}

TEST_F(FixtureTournament, ExampleTeamWinsWithConsistentCounts) {
  const auto rows = CsvRows(Slurp(Fixture() / "standings.csv"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "name");
  EXPECT_EQ(rows[1][0], "example.so");
  std::map<std::string, size_t> column;
  // Fields are found by their header's name, so the checks do not depend on the order of the
  // columns; a missing header makes column.at throw and the test fail.
  for (size_t k = 0; k < rows[0].size(); ++k) column[rows[0][k]] = k;
  int won = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    auto at = [&](const char* name) { return std::stoi(rows[r][column.at(name)]); };
    // Two opponents, both sides, two seeds.
    EXPECT_EQ(at("played"), 8) << rows[r][0];
    EXPECT_EQ(at("won") + at("drawn") + at("lost"), at("played"));
    EXPECT_EQ(at("points"), 3 * at("won") + at("drawn"));
    EXPECT_EQ(at("goal_difference"), at("goals_for") - at("goals_against"));
    EXPECT_LE(std::stod(rows[r][column.at("rating_low")]), std::stod(rows[r][column.at("rating")]));
    EXPECT_GE(std::stod(rows[r][column.at("rating_high")]), std::stod(rows[r][column.at("rating")]));
    won += at("won");
    lost += at("lost");
    goalsFor += at("goals_for");
    goalsAgainst += at("goals_against");
  }
  // A decided match adds one win and one loss, and every goal is scored by one entrant and
  // conceded by another, so the sums over the whole table must agree.
  EXPECT_EQ(won, lost);
  EXPECT_EQ(goalsFor, goalsAgainst);
  // Without a goal anywhere the equality above would hold for an empty reason.
  EXPECT_GT(goalsFor, 0);

  // Every match once, each as one line; the seeds are written down.
  std::ifstream results(Fixture() / "results.jsonl");
  std::set<std::string> ids;
  const std::string report = Slurp(Fixture() / "report.html");
  for (std::string line; std::getline(results, line);) {
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["status"], "ok");
    ids.insert(j["id"].get<std::string>());
    // Each result is linked to its recording, which replays to the same match.
    const std::string recording = j["recording"];
    EXPECT_NE(report.find("<a href=\"" + recording + "\">"), std::string::npos) << recording;
    // The set holds one id after the first line, so one recording is replayed rather than all
    // twelve. The replay runs in the fixture's folder because the recording's path is relative to
    // it.
    if (ids.size() == 1) {
      const ProgramResult verify = RunProgram(Fixture(), std::string(VFOOT_REPLAY) + " --verify " + recording);
      EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    }
  }
  // Three pairs, two sides and two seeds make 12 matches. As ids is a set, a repeated id would
  // leave it short.
  EXPECT_EQ(ids.size(), 12u);
  const auto plan = nlohmann::json::parse(Slurp(Fixture() / "tournament.json"));
  EXPECT_EQ(plan["seeds"].size(), 2u);

  EXPECT_NE(report.find("<svg"), std::string::npos);
  EXPECT_NE(report.find("example.so"), std::string::npos);
  EXPECT_EQ(report.find("src="), std::string::npos) << "the page fetches nothing";
  // The name must start right after the five characters of the first rank. If both texts were
  // missing, npos + 5 would wrap round to 4 and the check would still fail.
  EXPECT_EQ(Table().find("example.so"), Table().find("  1  ") + 5) << Table();
}

// Killed outright, or stopped by Ctrl-C (the matches running then are ended
// and not counted as failed, and the count said is that of the results
// written): the same command plays the rest.
TEST_F(FixtureTournament, StoppedMidRunResumesToIdenticalFiles) {
  // Each signal gets its own output folder, so the second round does not resume the first one's
  // results.
  for (const int signal : {SIGKILL, SIGINT}) {
    const fs::path out = here_.path() / ("out" + std::to_string(signal));
    const fs::path said = here_.path() / ("said" + std::to_string(signal));
    // SignalWhen starts the command through sh. With exec the program takes over the shell's
    // process id, so the signal reaches the program and not a shell waiting for it.
    const std::string command = "exec " + std::string(VFOOT_TOURNAMENT) + " " + FixtureArguments() +
                                " --jobs 2 --out " + out.string() + " >/dev/null 2>" + said.string();
    // ResultCount gives 0 while the matches folder does not exist yet, so polling can begin before
    // the program has created it.
    const auto status = SignalWhen(command, [&] { return ResultCount(out) >= 3; }, signal);
    ASSERT_TRUE(status) << "the tournament ended before three results";
    // Counted after SignalWhen has waited for the program to end, since more results may have been
    // written between the third one and the signal.
    const int done = ResultCount(out);
    ASSERT_LT(done, 12) << "the run ended before it was stopped";
    // SIGKILL cannot be caught, so only SIGINT leaves the program a chance to tidy up and report.
    // It then exits by itself with 130, which is 128 + 2, the number of SIGINT.
    if (signal == SIGINT) {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 130) << *status;
      for (const auto& entry : fs::directory_iterator(out / "matches")) {
        EXPECT_EQ(Slurp(entry.path()).find("\"failed\""), std::string::npos) << entry.path();
      }
      EXPECT_NE(Slurp(said).find("played " + std::to_string(done) + " matches in "), std::string::npos)
          << Slurp(said);
    }

    // No --jobs is given here, while the fixture ran with 4 and the stopped run with 2: the final
    // files may not depend on how many matches run at once.
    const ProgramResult resumed = Tournament(here_.path(), FixtureArguments() + " --out " + out.string());
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find(std::to_string(done) + " of 12 matches were done before"), std::string::npos)
        << resumed.err;
    EXPECT_EQ(FinalFiles(out), FinalFiles(Fixture())) << signal;
  }
}

// A runner beside a copy of the program that dies on the matches of one seed
// while the file "die" names it.
TEST_F(FixtureTournament, DeadMatchesAreRecordedAndReplayed) {
  const fs::path bin = here_.path() / "bin";
  fs::create_directories(bin);
  fs::copy_file(VFOOT_TOURNAMENT, bin / "vfoot-tournament");
  const fs::path runner = fs::path(VFOOT_TOURNAMENT).parent_path() / "vfoot-match";
  // The script kills its own shell with signal 9 when its arguments hold the chosen seed, and
  // otherwise hands them unchanged to the real runner. The spaces round the arguments and the
  // pattern make the seed match as a whole word: 12 does not match 123.
  std::ofstream(bin / "vfoot-match") << "#!/bin/sh\n"
                                        "die=\"$(dirname \"$0\")/die\"\n"
                                        "if [ -e \"$die\" ]; then case \" $* \" in *\" --seed $(cat \"$die\") \"*)"
                                        " kill -9 $$;; esac; fi\n"
                                        "exec " + runner.string() + " \"$@\"\n";
  fs::permissions(bin / "vfoot-match", fs::perms::owner_all);
  // The seeds are read from the fixture's plan, as the same master seed gives this run the same
  // ones.
  const auto seeds = nlohmann::json::parse(Slurp(Fixture() / "tournament.json"))["seeds"];
  std::ofstream(bin / "die") << seeds[0].get<int>();
  const std::string command = (bin / "vfoot-tournament").string() + " " + FixtureArguments() + " --out out";

  const ProgramResult dying = RunProgram(here_.path(), command);
  EXPECT_EQ(dying.status, 1);
  // One seed of the two covers half the plan: three pairs on both sides, 6 of 12 matches.
  EXPECT_NE(dying.err.find("6 matches failed"), std::string::npos) << dying.err;
  const auto failed = nlohmann::json::parse(Slurp(here_.path() / "out/matches/0001.json"));
  EXPECT_EQ(failed["status"], "failed");
  EXPECT_NE(failed["reason"].get<std::string>().find("killed by signal 9"), std::string::npos) << failed;
  // The report is written even though matches failed, and it shows them as not played.
  EXPECT_NE(Slurp(here_.path() / "out/report.html").find("не сыгран: "), std::string::npos);

  // Without the file the same runner plays every seed. Failed results do not count as done, so the
  // second run keeps the six good ones and plays the other six again.
  fs::remove(bin / "die");
  const ProgramResult replayed = RunProgram(here_.path(), command);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_NE(replayed.err.find("6 of 12 matches were done before; played 6"), std::string::npos) << replayed.err;
  EXPECT_EQ(FinalFiles(here_.path() / "out"), FinalFiles(Fixture()));
}

TEST_F(FixtureTournament, PlanThroughGnuParallelEqualsTheBuiltInRun) {
  // The work is split in three steps that must run in this order: plan writes the job list,
  // parallel runs its lines, and collect builds the table and the final files from the results.
  const ProgramResult plan = Tournament(here_.path(), "plan " + FixtureArguments() + " --out out");
  ASSERT_EQ(plan.status, 0) << plan.err;
  // One array task for each match, counted from 1.
  EXPECT_NE(Slurp(here_.path() / "out/jobs.sbatch").find("#SBATCH --array=1-12"), std::string::npos);
  const ProgramResult parallel = RunProgram(here_.path(), "parallel --will-cite -j 4 -a out/jobs.txt");
  ASSERT_EQ(parallel.status, 0) << parallel.err;
  const ProgramResult collect = Tournament(here_.path(), "collect out");
  ASSERT_EQ(collect.status, 0) << collect.err;
  EXPECT_EQ(collect.out, Table());
  EXPECT_EQ(FinalFiles(here_.path() / "out"), FinalFiles(Fixture()));
}

TEST_F(FixtureTournament, WriteFailureStopsAndKeepsWhatWasWritten) {
  const fs::path out = here_.path() / "out";
  fs::copy(Fixture(), out, fs::copy_options::recursive);
  // With ten results kept, only 0005 and 0009 are left to play, and --jobs 1 makes 0005 the first
  // one to be written.
  for (const char* id : {"0005", "0009"}) fs::remove(out / "matches" / (std::string(id) + ".json"));
  const std::string kept = Slurp(out / "matches/0001.json");
  // No byte may be added to any file: the first result written fails, as on
  // a full disk.
  // The limit is kept to the program: its messages go through a pipe.
  const ProgramResult full =
      RunProgram(here_.path(), "{ (ulimit -f 0; " + std::string(VFOOT_TOURNAMENT) + " " + FixtureArguments() +
                                   " --jobs 1 --out out; echo status $?) 2>&1 | cat; }");
  // The program's exit status is read from the echoed text, because the status of the whole
  // pipeline is that of cat.
  const std::string& said = full.out;
  EXPECT_NE(said.find("status 1"), std::string::npos) << said;
  EXPECT_NE(said.find("cannot write " + (out / "matches/0005.json").string()), std::string::npos) << said;
  EXPECT_NE(said.find("stopped"), std::string::npos) << said;
  EXPECT_EQ(Slurp(out / "matches/0001.json"), kept);
  // A name with a leading dot marks a result still being written, which ResultCount skips as well;
  // the failed write has to remove it.
  for (const auto& entry : fs::directory_iterator(out / "matches")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "a temporary file was left";
  }
}

// The progress line is for terminals only: `script` gives the program one.
// Pages made after the matches (here by collect) show theirs too; the rate
// stays the matches' own, and the page phase is said apart.
TEST_F(FixtureTournament, ProgressOnATerminalOnly) {
  const std::string command = std::string(VFOOT_TOURNAMENT) + " " + FixtureArguments() + " --jobs 1 --out out";
  // With -e, script returns the status of the command it ran, so the check below is about the
  // tournament. A terminal merges both output streams, which is why the progress text is looked
  // for in out.
  const ProgramResult onTerminal = RunProgram(here_.path(), "script -qec '" + command + "' /dev/null");
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("/12 done, "), std::string::npos) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find(" running, "), std::string::npos);
  EXPECT_NE(onTerminal.out.find(" left"), std::string::npos);
  // With the pages gone, collect has all twelve to make again, so its progress starts at 0/12.
  fs::remove_all(here_.path() / "out/viewer");
  const std::string collect = std::string(VFOOT_TOURNAMENT) + " collect out";
  const ProgramResult pages = RunProgram(here_.path(), "script -qec '" + collect + "' /dev/null");
  EXPECT_NE(pages.out.find("writing pages 0/12"), std::string::npos) << pages.out;
  EXPECT_EQ(FixtureErrors().find(" running, "), std::string::npos) << FixtureErrors();
  EXPECT_EQ(FixtureErrors().find("writing pages"), std::string::npos) << FixtureErrors();
  // The benchmark reads the number after the last " s (".
  const std::string& said = FixtureErrors();
  const auto rate = said.rfind(" s (");
  ASSERT_NE(rate, std::string::npos) << said;
  // Takes the text from the last " s (" to the end of its line, so anything added after the rate
  // on that line would break this check.
  EXPECT_TRUE(said.substr(rate, said.find('\n', rate) - rate).ends_with(" matches/s)")) << said;
  // Each page made as its match ended: no page phase after the matches.
  EXPECT_NE(said.find("wrote 12 match pages as their matches ended"), std::string::npos) << said;
  EXPECT_NE(said.find("page phase: 0.00 s after the matches, 0.0 %"), std::string::npos) << said;
}

// Bad entrants, and a match folder the runner cannot play (the working
// folder by default, here without any arg.cfg), are refused before anything
// is written.
TEST(TournamentRefuses, BadEntrantsAndMatchFoldersBeforeTheFirstMatch) {
  ScratchFolder here;
  std::ofstream(here.path() / "notes.so") << "not a library";
  fs::create_directory(here.path() / "agents");
  // A match folder whose TEAM2.cfg is a folder.
  fs::create_directory(here.path() / "broken");
  // Only TEAM2.cfg is wrong in this folder, so the refusal has to name that file.
  for (const char* name : {"arg.cfg", "TEAM1.cfg"}) fs::copy_file(fs::path(VFOOT_MATCH_DIR) / name, here.path() / "broken" / name);
  fs::create_directory(here.path() / "broken/TEAM2.cfg");
  const std::string example = Entrant("example.so") + " ";
  const std::string two = example + Entrant("still.so") + " ";
  // The arguments are relative, but the expected messages hold full paths, which are built from
  // this prefix.
  const std::string at = here.path().string() + "/";
  const struct {
    std::string arguments, message;
    // Cases that leave out the third value expect status 1; only the entrant whose file does not
    // exist expects 2.
    int status = 1;  // 2: a usage error
  } cases[] = {
      {example + "notes.so", "entrant notes.so: " + at + "notes.so is not a loadable library"},
      {example + Entrant("no_entry.so"), "exports neither Team1_Agent nor Team2_Agent"},
      {example + "gone.so", "entrant gone.so: no file " + at + "gone.so (see --help)", 2},
      {example + "agents", "entrant agents: " + at + "agents is a folder, not a library"},
      {example + "agents/", "entrant agents: " + at + "agents is a folder, not a library"},
      {example + Entrant("example.so"), "two entrants are named 'example.so'"},
      {example + "'a b=notes.so'", "entrant name 'a b' may hold only"},
      {two, "the match folder " + here.path().string() + " cannot be played: cannot open " + at +
                "arg.cfg: no such file"},
      {two + "--match nowhere", "no match folder " + at + "nowhere"},
      {two + "--match notes.so", "--match " + at + "notes.so is not a folder"},
      {two + "--match broken", "cannot open " + at + "broken/TEAM2.cfg: not a regular file but a directory"},
      {"plan " + two + "--match broken", "cannot open " + at + "broken/TEAM2.cfg"},
  };
  for (const auto& c : cases) {
    const ProgramResult run = Tournament(here.path(), c.arguments + " --ticks 10 --out out");
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // All cases share the folder name out, so one left behind by an accepted case would also fail
    // the cases after it.
    EXPECT_FALSE(fs::exists(here.path() / "out")) << c.arguments;
  }
}

TEST(TournamentRefuses, AChangedLibraryUnderAnExistingOutDir) {
  ScratchFolder here;
  // The test changes this library later, so it works on a copy and leaves the one shared with
  // other tests as it is.
  fs::copy_file(Entrant("still.so"), here.path() / "still.so");
  const std::string arguments = Entrant("chaser.so") + " still.so --match " VFOOT_MATCH_DIR " --seeds 1 --ticks 100 --out out";
  ASSERT_EQ(Tournament(here.path(), arguments).status, 0);
  const std::string before = Slurp(here.path() / "out/results.jsonl");
  // The added bytes change the content, and with it the SHA-256, while name and path stay the
  // same. The second run must notice that and leave the earlier results as they were.
  std::ofstream(here.path() / "still.so", std::ios::app) << "changed";
  const ProgramResult again = Tournament(here.path(), arguments);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("entrant still.so has changed"), std::string::npos) << again.err;
  EXPECT_NE(again.err.find("SHA-256"), std::string::npos) << again.err;
  EXPECT_EQ(Slurp(here.path() / "out/results.jsonl"), before);
}

TEST(Tournament, AOneSidedEntrantPlaysOnlyItsSide) {
  ScratchFolder here;
  const ProgramResult run =
      Tournament(here.path(), Entrant("chaser_team1_only.so") + " " + Entrant("still.so") +
                                  " --match " VFOOT_MATCH_DIR " --seeds 2 --ticks 100 --out out");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("entrant chaser_team1_only.so exports only Team1_Agent: it plays only as team 1"),
            std::string::npos)
      << run.err;
  std::ifstream results(here.path() / "out/results.jsonl");
  int lines = 0;
  for (std::string line; std::getline(results, line); ++lines) {
    EXPECT_EQ(nlohmann::json::parse(line)["team1"], "chaser_team1_only.so") << line;
  }
  // One order of the teams times two seeds gives 2 matches, where two entrants able to play both
  // sides would have 4.
  EXPECT_EQ(lines, 2);
}

// Each entrant's agent faults, summed over its matches: the clumsy team's
// first robot throws on every call of every tick. The generous call limit
// keeps a loaded machine from adding time-limit faults.
TEST(Tournament, CountsEveryAgentFaultPerEntrant) {
  ScratchFolder here;
  const ProgramResult run = Tournament(here.path(), Entrant("chaser.so") + " " + Entrant("clumsy.so") +
                                                        " --match " VFOOT_MATCH_DIR " --seeds 1 --ticks 100 --call-limit 600000 --out out");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(Slurp(here.path() / "out/tournament.json").find("\"call_limit_ms\": 600000"), std::string::npos);
  const auto rows = CsvRows(Slurp(here.path() / "out/standings.csv"));
  ASSERT_EQ(rows.size(), 3u);
  const auto& header = rows[0];
  // The distance from the start of the header is the column's index, which then picks the same
  // field in each row.
  const size_t faults = std::find(header.begin(), header.end(), "agent_faults") - header.begin();
  const size_t faulted = std::find(header.begin(), header.end(), "faulted_matches") - header.begin();
  ASSERT_LT(faulted, header.size());
  for (size_t r = 1; r < rows.size(); ++r) {
    const bool clumsy = rows[r][0] == "clumsy.so";
    // One seed and both sides make two matches of 100 ticks, with one fault a tick: 200 faults in
    // 2 faulted matches. The chaser must stay at 0, so faults are charged to the entrant that
    // caused them and not to its opponent.
    EXPECT_EQ(rows[r][faults], clumsy ? "200" : "0") << rows[r][0];
    EXPECT_EQ(rows[r][faulted], clumsy ? "2" : "0") << rows[r][0];
  }
  // The report gives faults a column for their kind, here the exceptions the clumsy team throws.
  EXPECT_NE(Slurp(here.path() / "out/report.html").find("<th>exception</th>"), std::string::npos);
}

}  // namespace
}  // namespace vfoot::testing
