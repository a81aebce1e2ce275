// What decides whether an output folder's results carry on: the settings a
// new command may and may not change, the match folder's files, the lock,
// and the leftovers of writers that died.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "options/match_folder.h"
#include "tournament_fixture.h"
#include "tournament/match_folder.h"
#include "tournament/out_dir.h"
#include "tournament/out_dir_lock.h"
#include "tournament/resume_check.h"
#include "tournament/stale_files.h"

namespace vfoot::tournament {
namespace {

namespace fs = std::filesystem;

// Checks, one test each, what a command meets when it returns to an existing output folder:
// comparing the stored plan with the new one, loading that plan, looking for changed match files,
// taking the lock and clearing leftovers. ResumeRefusal and MatchFolderChange return their
// objection as text, which is empty when work may go on, while LoadPlan and OutDirLock throw
// TournamentError. Plans come from ThreeEntrants, whose callback edits settings and entrants
// before the schedule is made from them, so a change reaches the matches too. The file tests work
// on real files in a scratch folder.
Plan ThreeEntrants(const std::function<void(Settings&, std::vector<Entrant>&)>& change = {}) {
  std::vector<Entrant> entrants = {{"a", "/a", "1", true, true}, {"b", "/b", "2", true, true},
                                   {"c", "/c", "3", true, true}};
  Settings settings;
  settings.MatchDir = "/m";
  settings.MatchFiles = {{"arg.cfg", "r1"}, {"TEAM1.cfg", "t1"}, {"TEAM2.cfg", "t2"}};
  settings.Ticks = 6000;
  // An empty std::function tests false and would throw if called. The edit has to precede
  // MakePlan: with SeedsPerPair at 3, for instance, the plan then holds 18 matches instead of 12.
  if (change) change(settings, entrants);
  return MakePlan(entrants, settings);
}

TEST(ResumeRefusal, NamesTheSettingThatDiffersWithBothValues) {
  const Plan before = ThreeEntrants();
  // Dropping c or changing the master seed alters the schedule as well, yet the expected text
  // names the entrants or the option. The general schedule message is left for a difference with
  // no closer name, such as c losing its team 2 side.
  const struct {
    std::function<void(Settings&, std::vector<Entrant>&)> change;
    std::string message;  // "" carries on
  } cases[] = {
      // How matches are run here is no part of what they are.
      {[](Settings& s, auto&) { s.CallLimitMs = 5000; }, ""},
      {[](Settings&, auto& e) { e[1].Library = "/moved/b"; }, ""},
      {[](Settings& s, auto&) { s.MatchFiles.clear(); }, ""},
      {[](Settings& s, auto&) { s.Ticks = 100; }, "its --ticks is 6000, this command's 100"},
      {[](Settings& s, auto&) { s.Ticks.reset(); }, "its --ticks is 6000, this command's none (whole matches)"},
      {[](Settings& s, auto&) { s.SeedsPerPair = 3; }, "its --seeds is 2, this command's 3"},
      {[](Settings& s, auto&) { s.MasterSeed = 6; }, "its --master-seed is 1, this command's 6"},
      {[](Settings& s, auto&) { s.MatchDir = "/n"; }, "its --match is /m, this command's /n"},
      {[](Settings& s, auto&) { s.InProcess = true; }, "it was played sandboxed, this command plays with --in-process"},
      {[](Settings&, auto& e) { e.pop_back(); }, "its entrants are a, b, c, this command's a, b"},
      {[](Settings&, auto& e) { e[2].Team2 = false; }, "its schedule differs"},
      {[](Settings&, auto& e) { e[2].Sha256 = "4"; }, "entrant c has changed: /c has SHA-256 4, but the results"},
      {[](Settings& s, auto&) { s.MatchFiles["TEAM2.cfg"] = "t3"; },
       "the match folder has changed: /m/TEAM2.cfg has SHA-256 t3, but the results in /out were played with t2"},
  };
  for (const auto& c : cases) {
    // The order of the plans matters: the stored one supplies the "its" value and the new one
    // "this command's", so swapping them would exchange 6000 and 100 in the message.
    const std::string refusal = ResumeRefusal(before, ThreeEntrants(c.change), "/out");
    if (c.message.empty()) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
    }
  }
}

TEST(PlanFromJson, ReadsAnOlderMatchFolderWithItsTrailingSeparator) {
  // An older plan is imitated in two steps: its file digests are cleared, then the folder is put
  // back with the separator that current plans no longer carry.
  auto older = PlanToJson(ThreeEntrants([](Settings& s, auto&) { s.MatchFiles.clear(); }));
  older["match_dir"] = "/m/";
  const Plan plan = PlanFromJson(older.dump());
  EXPECT_EQ(plan.Settings.MatchDir, "/m");
  EXPECT_TRUE(plan.Settings.MatchFiles.empty());
  // The new plan has three digests and the older one none. With nothing to compare them against,
  // that is no reason to refuse; the table above covers the opposite case.
  EXPECT_EQ(ResumeRefusal(plan, ThreeEntrants(), "/out"), "");
}

// A plan that is not there (nor its folder) asks for a plan; one that is
// there but cannot be read is named with the reason, not taken for an empty
// text that is no plan (a FIFO is refused unread).
TEST(LoadPlan, AMissingPlanAsksForOneAndAnUnreadableOneIsNamed) {
  testing::ScratchFolder here;
  const fs::path file = here.path() / "a-file";
  std::ofstream(file) << "x";
  // inFile uses a regular file as its root, so looking for a plan beneath it fails with "not a
  // directory" instead of "no such file". Both have to end in the same advice to run plan first.
  const OutDir empty(here.path() / "empty"), fifo(here.path() / "fifo"), inFile(file);
  fs::create_directory(empty.Root());
  // An OutDir can be built before its folder exists, but mkfifo creates no parent folders, so this
  // one must be made first.
  fs::create_directory(fifo.Root());
  ASSERT_EQ(::mkfifo(fifo.PlanFile().c_str(), 0600), 0);
  const struct {
    const OutDir& Out;
    std::string Said;
  } cases[] = {
      {empty, empty.Root().string() + " holds no tournament (no tournament.json): run plan first"},
      {inFile, file.string() + " holds no tournament (no tournament.json): run plan first"},
      {fifo, "cannot read " + fifo.PlanFile().string() + ": not a regular file but a FIFO"},
  };
  for (const auto& c : cases) {
    try {
      c.Out.LoadPlan();
      ADD_FAILURE() << "a plan was loaded from " << c.Out.Root();
    } catch (const TournamentError& e) {
      EXPECT_EQ(std::string(e.what()), c.Said);
    }
  }
}

TEST(MatchFolder, OneSpellingAndTheFilesTheRunnerReads) {
  // A trailing separator, a dot and a step up through a parent all come down to one spelling.
  // Plans that name the same folder differently would otherwise seem to differ in --match.
  for (const char* dir : {"/x/m", "/x/m/", "/x/./m", "/x/y/../m//"}) {
    EXPECT_EQ(options::AbsoluteFolder(dir), "/x/m") << dir;
  }
  // For the root the trailing separator is the whole path, so trimming must leave it.
  EXPECT_EQ(options::AbsoluteFolder("/"), "/");

  testing::ScratchFolder here;
  const std::string dir = here.path().string();
  here.Write("Arg.cfg", "rules");  // a case variant, as a case-insensitive file system leaves it
  here.Write("TEAM1.cfg", "one");
  here.Write("TEAM2.cfg", "two");
  const MatchFileDigests planned = DigestMatchFiles(dir);
  // The key keeps the standard lower-case name although the file found is Arg.cfg, so digests
  // taken from differently spelt folders can be compared.
  EXPECT_EQ(planned.at("arg.cfg"), Sha256OfFile(dir + "/Arg.cfg"));
  EXPECT_EQ(MatchFolderChange(dir, planned), "");
  EXPECT_EQ(MatchFolderChange(dir, {}), "") << "an older plan kept no digests";
  here.Write("TEAM2.cfg", "two, changed");
  // A result of 0 means the message begins with the path of the changed file; the other checks
  // accept their text anywhere.
  EXPECT_EQ(MatchFolderChange(dir, planned).find(dir + "/TEAM2.cfg has changed since the tournament was planned"), 0u)
      << MatchFolderChange(dir, planned);
  // The file has to go before a folder can take its name. This gives two separate failures in
  // turn: a file that is missing, then one that is there but is a directory.
  fs::remove(here.path() / "TEAM2.cfg");
  EXPECT_NE(MatchFolderChange(dir, planned).find("cannot read " + dir + "/TEAM2.cfg"), std::string::npos);
  fs::create_directory(here.path() / "TEAM2.cfg");
  EXPECT_NE(MatchFolderChange(dir, planned).find("not a regular file but a directory"), std::string::npos);
}

TEST(OutDirLock, OneHolderAtATime) {
  testing::ScratchFolder here;
  const fs::path root = here.path() / "cup";
  {
    // The folder does not exist yet, so taking the lock has to create it. The enclosing braces end
    // this holder's life before the last check takes the lock again.
    const OutDirLock first(root);
    EXPECT_TRUE(fs::is_directory(root));
    try {
      // Both holders live in one process, so the lock must conflict there too, which POSIX fcntl
      // record locks do not. It must also refuse at once, since waiting for the first holder would
      // hang the test.
      const OutDirLock second(root);
      ADD_FAILURE() << "a second holder got the lock";
    } catch (const TournamentError& e) {
      EXPECT_NE(std::string(e.what()).find("another vfoot-tournament is working in " + root.string()),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_NO_THROW(OutDirLock again(root)) << "the lock goes with its holder";
}

TEST(StaleTemporaries, OnlyThoseOfWritersThatAreGone) {
  // Two shapes count as temporaries: a page name ending in .part- and a process id, and a name
  // with a leading dot ending in .tmp-, the id and a further number. Anything else gives 0:
  // results.tmp-5-1 lacks the dot, 12x is not all digits, and 12345678901 does not fit a 32-bit
  // int.
  const struct {
    const char* name;
    int pid;
  } names[] = {
      {"0003.html.part-123", 123},       {".0005.json.tmp-77-140234", 77}, {".report.html.tmp-9-1", 9},
      {"0005.json", 0},                  {"0003.html", 0},                 {"0003.html.part-12x", 0},
      {"results.tmp-5-1", 0},            {"0003.html.part-", 0},           {"a.part-12345678901", 0},
  };
  for (const auto& n : names) EXPECT_EQ(ProcessOfTemporary(n.name), n.pid) << n.name;

  testing::ScratchFolder here;
  // The test's own id stands for a writer still at work, since this process is certain to be
  // running during the check.
  const std::string dead = std::to_string(testing::DeadProcessId()), alive = std::to_string(::getpid());
  for (const std::string& name : {"viewer/0003.html.part-" + dead, "matches/.0004.json.tmp-" + dead + "-1",
                                  "viewer/0005.html.part-" + alive, std::string("matches/0004.json")}) {
    here.Write(name, "x");
  }
  // The root is passed although the files lie in viewer and matches, so the search has to reach
  // into those folders. Two of the four files go: those carrying the dead id.
  const auto removed = RemoveStaleTemporaries(here.path());
  EXPECT_EQ(removed.size(), 2u);
  EXPECT_FALSE(fs::exists(here.path() / ("viewer/0003.html.part-" + dead)));
  EXPECT_FALSE(fs::exists(here.path() / ("matches/.0004.json.tmp-" + dead + "-1")));
  EXPECT_TRUE(fs::exists(here.path() / ("viewer/0005.html.part-" + alive))) << "its writer is still at work";
  EXPECT_TRUE(fs::exists(here.path() / "matches/0004.json"));
}

}  // namespace
}  // namespace vfoot::tournament
