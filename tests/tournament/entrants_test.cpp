// Entrant arguments, library digests, derived seeds and the schedule.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "cli/tournament_options.h"
#include "tournament/entrants.h"
#include "tournament/plan.h"
#include "tournament_fixture.h"

namespace vfoot::tournament {
namespace {

// Checks what is settled before a match is played: entrants from their arguments, digests of their
// files, seeds, the schedule and its JSON form, and the command line. The tests stand alone, apart
// from the schedule tests, which share ThreeEntrants and vary the sides its third entrant can
// play. Refusals arrive as TournamentError, except on the command line, where the parser returns
// no options and fills in an error text.
TEST(ParseEntrant, NamesComeFromTheFileOrBeforeTheEqualsSign) {
  const struct {
    std::string argument, name, library;
  } cases[] = {
      {"/x/agents/alpha.so", "alpha.so", "/x/agents/alpha.so"},
      {"beta=/x/agents/alpha.so", "beta", "/x/agents/alpha.so"},
      {"/x/agents/../b/./c.dll", "c.dll", "/x/b/c.dll"},
      // A folder given with its separator keeps its name, to be refused as a folder.
      {"/x/agents/", "agents", "/x/agents"},
  };
  for (const auto& c : cases) {
    const Entrant e = ParseEntrant(c.argument);
    EXPECT_EQ(e.Name, c.name) << c.argument;
    // The path is normalised as text: "/x/agents/../b/./c.dll" becomes "/x/b/c.dll". Without an
    // equals sign the name is the last part of the path, extension included.
    EXPECT_EQ(e.Library, c.library) << c.argument;
  }
  // Refused here are an empty name, an empty path, and names holding a comma or angle brackets.
  for (const char* bad : {"=/x/a.so", "name=", "a,b=/x/a.so", "<b>=/x/a.so"}) {
    EXPECT_THROW(ParseEntrant(bad), TournamentError) << bad;
  }
  // Both names default to "x.so" although the paths differ. Naming one of them, as the next line
  // does, settles the clash.
  EXPECT_THROW(RefuseDuplicateNames({ParseEntrant("/a/x.so"), ParseEntrant("/b/x.so")}), TournamentError);
  EXPECT_NO_THROW(RefuseDuplicateNames({ParseEntrant("/a/x.so"), ParseEntrant("y=/b/x.so")}));
}

// The standard digests, of one read and of many; what is no regular file is
// refused unread (a FIFO would keep the reader waiting for a writer).
TEST(Sha256OfFile, MatchesTheStandardDigestAndRefusesWhatIsNoFile) {
  testing::ScratchFolder here;
  // The unnamed stream is closed at the end of the statement, so its bytes are in the file before
  // the digest reads it.
  std::ofstream(here.path() / "abc") << "abc";
  std::ofstream(here.path() / "million") << std::string(1000000, 'a');
  EXPECT_EQ(Sha256OfFile((here.path() / "abc").string()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256OfFile((here.path() / "million").string()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  ASSERT_EQ(::mkfifo((here.path() / "fifo").c_str(), 0600), 0);
  const std::pair<const char*, const char*> refused[] = {
      {"none", "No such file or directory"}, {"fifo", "not a regular file but a FIFO"}};
  for (const auto& [name, why] : refused) {
    const std::string path = (here.path() / name).string();
    try {
      Sha256OfFile(path);
      // Reached only when nothing was thrown, so a file read by mistake fails the test instead of
      // passing unnoticed.
      ADD_FAILURE() << name << " was read";
    } catch (const TournamentError& e) {
      // Compares the whole message, so the path and the reason are both part of what callers can
      // rely on.
      EXPECT_EQ(std::string(e.what()), "cannot read " + path + ": " + why);
    }
  }
}

TEST(DeriveSeeds, FollowFromTheMasterSeedAndNeverAskForTheClock) {
  const auto seeds = DeriveSeeds(5, 50);
  EXPECT_EQ(seeds, DeriveSeeds(5, 50));
  EXPECT_NE(seeds, DeriveSeeds(6, 50));
  // The first seeds do not depend on how many are asked for: the first 3 of 50 equal a list of 3.
  // A longer tournament thus keeps the seeds of a shorter one with the same master seed.
  EXPECT_EQ(std::vector<int32_t>(seeds.begin(), seeds.begin() + 3), DeriveSeeds(5, 3)) << "more seeds extend the list";
  std::set<int32_t> distinct(seeds.begin(), seeds.end());
  // A set drops repeats, so equal sizes mean that no seed occurs twice.
  EXPECT_EQ(distinct.size(), seeds.size());
  for (const int32_t s : seeds) EXPECT_GT(s, 0);
}

// The flags say whether the third entrant can play as team 1 and as team 2; the other two can play
// both. There are two seeds per pair.
Plan ThreeEntrants(bool thirdTeam1, bool thirdTeam2) {
  std::vector<Entrant> entrants = {{"a", "/a", "1", true, true}, {"b", "/b", "2", true, true},
                                   {"c", "/c", "3", thirdTeam1, thirdTeam2}};
  Settings settings;
  settings.SeedsPerPair = 2;
  return MakePlan(entrants, settings);
}

TEST(MakePlan, EveryPairOnBothSidesForEverySeedWhereTheSidesExist) {
  const Plan full = ThreeEntrants(true, true);
  // Three pairs, two ways round, two seeds: 3 * 2 * 2 = 12.
  ASSERT_EQ(full.Matches.size(), 12u);
  std::set<std::tuple<int32_t, int32_t, int32_t>> seen;
  for (const MatchJob& m : full.Matches) {
    EXPECT_NE(m.Team1, m.Team2);
    seen.insert({m.Team1, m.Team2, m.Seed});
  }
  // As many distinct triples as matches means that no pairing is repeated on the same sides with
  // the same seed.
  EXPECT_EQ(seen.size(), 12u);
  // Ids count from 1 in schedule order, padded with zeros to four digits.
  EXPECT_EQ(full.Matches.front().Id, "0001");
  EXPECT_EQ(full.Matches.back().Id, "0012");

  // c exports only Team1_Agent: it never plays as team 2.
  const Plan oneSided = ThreeEntrants(true, false);
  // The matches of a and b against c as team 2 drop out, two seeds for each, which leaves 12 - 4 =
  // 8. Teams are indices into the entrant list, so c is 2 below.
  EXPECT_EQ(oneSided.Matches.size(), 8u);
  for (const MatchJob& m : oneSided.Matches) EXPECT_NE(m.Team2, 2);
}

TEST(PlanFromJson, ReadsBackWhatWasWrittenAndRefusesATamperedSchedule) {
  // The one-sided plan is used so that an entrant lacking a side has to survive the round trip
  // too.
  const Plan plan = ThreeEntrants(true, false);
  const std::string text = PlanToJson(plan).dump(2);
  EXPECT_EQ(PlanToJson(PlanFromJson(text)), PlanToJson(plan));
  auto tampered = PlanToJson(plan);
  // The text stays well-formed JSON and only one seed differs, so the refusal must come from
  // checking the schedule, not from parsing.
  tampered["matches"][0]["seed"] = 7;
  EXPECT_THROW(PlanFromJson(tampered.dump()), TournamentError);
  // The object is never closed; a syntax error must surface as the same exception type as a bad
  // schedule.
  EXPECT_THROW(PlanFromJson("{\"format\": 1"), TournamentError);
}

TEST(TournamentOptions, EachModeGetsWhatItNeeds) {
  using Command = TournamentOptions::Command;
  const struct {
    std::vector<std::string> args;
    bool ok;
    // Compared only when parsing succeeds, so in a refused row it has no effect.
    Command mode;
    std::string error = "";  // part of the refusal
  } cases[] = {
      {{"a.so", "b.so", "--out", "o"}, true, Command::Run},
      {{"a.so", "--out", "o"}, false, Command::Run},
      {{"a.so", "b.so"}, false, Command::Run},
      {{"plan", "a.so", "b.so", "--seeds", "3", "--out", "o"}, true, Command::Plan},
      {{"collect", "o"}, true, Command::Collect},
      {{"play", "o", "0003"}, true, Command::Play},
      {{"play", "o"}, false, Command::Play},
      {{"a.so", "b.so", "--out", "o", "--seeds", "0"}, false, Command::Run, "must be a whole number from 1"},
      // Whole decimal numbers in range, none wrapped round or clamped.
      {{"a.so", "b.so", "--out", "o", "--master-seed", "-5"}, false, Command::Run, "-5 must be a whole number of 0"},
      {{"a.so", "b.so", "--out", "o", "--master-seed", "99999999999999999999999"}, false, Command::Run,
       "must be a whole number of 0 or more"},
      {{"a.so", "b.so", "--out", "o", "--jobs", "1.5"}, false, Command::Run, "\"1.5\" must be a whole number"},
      {{"a.so", "b.so", "--out", "o", "--ticks", "0"}, false, Command::Run, "0 must be a whole number of 1 or more"},
      {{"a.so", "b.so", "--out", "o", "--call-limit", "3600001"}, false, Command::Run, "from 1 to 3600000"},
      // Each format with the count it is played to, and no other's.
      {{"a.so", "b.so", "--out", "o", "--format", "swiss", "--rounds", "1"}, true, Command::Run},
      {{"plan", "a.so", "b.so", "--out", "o", "--format", "ladder", "--matches", "4"}, true, Command::Plan},
      {{"a.so", "b.so", "--out", "o", "--format", "swiss"}, false, Command::Run, "--format swiss needs --rounds R"},
      {{"a.so", "b.so", "--out", "o", "--format", "ladder"}, false, Command::Run, "needs --matches K"},
      {{"a.so", "b.so", "--out", "o", "--rounds", "2"}, false, Command::Run, "--rounds goes with --format swiss"},
      {{"a.so", "b.so", "--out", "o", "--format", "swiss", "--rounds", "2", "--matches", "2"}, false, Command::Run,
       "--matches goes with --format ladder"},
      {{"a.so", "b.so", "--out", "o", "--format", "ladder", "--matches", "2", "--seeds", "2"}, false, Command::Run,
       "--seeds does not go with --format ladder"},
      {{"a.so", "b.so", "--out", "o", "--format", "knockout"}, false, Command::Run, "knockout"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = ParseTournamentOptions(c.args, error);
    EXPECT_EQ(options.has_value(), c.ok) << c.args[0] << " " << error;
    // An empty expectation is found in any string, so rows without a text check just whether the
    // arguments are accepted.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    if (options) {
      EXPECT_EQ(options->Mode, c.mode) << c.args[0];
    }
  }
  std::string error;
  const auto seeded = ParseTournamentOptions({"a.so", "b.so", "--out", "o", "--master-seed", "010"}, error);
  // Stops the test here if parsing failed, since the next line dereferences the result.
  ASSERT_TRUE(seeded) << error;
  // A parser that took the base from the prefix would read "010" as octal 8.
  EXPECT_EQ(seeded->MasterSeed, 10u) << "decimal, not octal";
}

}  // namespace
}  // namespace vfoot::tournament
