// vfoot-replay and the runner's recording options, run as programs on the
// fixture recording.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "digest/sha256.h"
#include "fixture_match.h"
#include "record/recording.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::FixtureMatch;
using vfoot::testing::InFixture;
using vfoot::testing::ProgramResult;
using vfoot::testing::RunProgram;

// In process: a sandboxed call's wall-clock limit could change a match on a
// busy machine, and these tests compare matches.
const std::string Runner = std::string(VFOOT_RUNNER) + " --in-process";
// Both programs are kept as command prefixes: a test appends its arguments and InFixture runs the
// whole in the fixture's folder, which is why the tests can name fixture.vfr without a path.
const std::string Replayer = VFOOT_REPLAY;

// `command`, run in the fixture's folder, is refused before any output: it
// exits with `status`, and standard error begins with `said` (is `said`
// exactly when `whole`).
void ExpectRefused(const std::string& command, int status, const std::string& said, bool whole = false) {
  // Tables of cases call this in a loop, where a failure's line number alone would not tell which
  // command it was.
  SCOPED_TRACE(command);
  const ProgramResult r = InFixture(command);
  EXPECT_EQ(r.status, status);
  if (whole) {
    EXPECT_EQ(r.err, said);
  } else {
    // Searching backwards from position 0 can only match at the very start, so 0 means that
    // standard error begins with `said`; a match further on counts as none and gives npos.
    EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
  }
  EXPECT_EQ(r.out, "");
}

// Finds the first state hash in a runner's text output. Without one it returns a sentence holding
// the whole output, which cannot equal a found hash, so a comparison with one fails and shows what
// was printed instead.
std::string StateHashLine(const std::string& out) {
  std::smatch m;
  return std::regex_search(out, m, std::regex("state hash [0-9a-f]{16}")) ? m.str() : "no state hash in: " + out;
}

TEST(ReplayProgram, VerifiesTheFixture) {
  const ProgramResult r = InFixture(Replayer + " fixture.vfr --verify");
  EXPECT_EQ(r.status, 0) << r.err;
  // The score is not written down here but taken from what the runner printed when it recorded the
  // fixture. `[\s\S]*` also crosses line ends, so the pattern covers the whole output and only the
  // captured score remains; were there no score, the text would come back unchanged and the
  // comparison would fail.
  EXPECT_EQ(r.out, FixtureMatch::Get().Recording().string() + ": identical: 1300 ticks, 14 keyframes, final score " +
                       std::regex_replace(FixtureMatch::Get().RunnerOutput(),
                                          std::regex(R"([\s\S]*final score (\d+:\d+)[\s\S]*)"), "$1") +
                       "\n");
}

// A recording's match is rebuilt from its texts in memory: no scratch
// folder is needed, so a TMPDIR that is no folder changes nothing.
TEST(ReplayProgram, RebuildsTheMatchWithoutAScratchFolder) {
  for (const std::string& command : {Replayer + " fixture.vfr --verify",
                                      Runner + " --from fixture.vfr --at 600 --ticks 5"}) {
    // The shell expands $PWD to the fixture's folder, so TMPDIR names an existing regular file,
    // and a folder made below it would fail on the spot.
    const ProgramResult r = InFixture("TMPDIR=\"$PWD/fixture.vfr\" " + command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
  }
}

TEST(ReplayProgram, ExportsTicksAsJsonAndCsv) {
  const ProgramResult json = InFixture(Replayer + " fixture.vfr --json --from 470 --to 480");
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["seed"], vfoot::testing::FixtureSeed);
  // Seed, tick count, libraries and goals describe the whole recording; --from and --to narrow
  // only the frames, so this is 1300 though eleven ticks are exported.
  EXPECT_EQ(j["ticks"], vfoot::testing::FixtureTicks);
  EXPECT_EQ(j["libraries"][1]["name"], "Team2.dll");
  ASSERT_FALSE(j["goals"].empty());
  // Both ends of the range are included: 470 to 480 gives 11 frames, and index 10 is tick 480. It
  // must be an ASSERT, since the lines below index into the frames.
  ASSERT_EQ(j["frames"].size(), 11u);
  EXPECT_EQ(j["frames"][0]["tick"], 470);
  EXPECT_EQ(j["frames"][10]["bodies"].size(), 11u);
  // One body of one frame stands for the rest here: the keys must be present, while their values
  // are not compared.
  for (const char* key : {"x", "y", "vx", "vy", "heading", "label"}) {
    EXPECT_TRUE(j["frames"][3]["bodies"][4].contains(key)) << key;
  }

  // Without --from the export starts at tick 0, so --to 9 covers ten ticks.
  const ProgramResult csv = InFixture(Replayer + " fixture.vfr --csv --to 9");
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header, "tick,half,clock,right,left,goal,body,x,y,vx,vy,heading,label");
  // The header has been read already, so only data rows are counted: one for each body at each
  // tick, 10 * 11 = 110.
  int rows = 0;
  for (std::string line; std::getline(lines, line);) ++rows;
  EXPECT_EQ(rows, 10 * 11);
}

// Label bytes an agent wrote reach JSON and CSV escaped alike.
TEST(ReplayProgram, ExportsLabelsEscapedAlikeInJsonAndCsv) {
  // This agent library takes team 1's place and writes the label that the test looks for at body
  // 1.
  const std::string scribbler = std::string(VFOOT_AGENT_FOLDERS) + "/scribbler/Team1.dll";
  ASSERT_EQ(InFixture(Runner + " --ticks 3 --team1 " + scribbler + " --record labels.vfr").status, 0);
  const auto j = nlohmann::json::parse(InFixture(Replayer + " labels.vfr --json --from 2 --to 2").out);
  // The C++ literal holds a single backslash: after JSON parsing the label is the visible text
  // \x00 between M and ne!, not a zero byte. The CSV must hold the same characters, and as the
  // label is the last column, the row ends right after them.
  EXPECT_EQ(j["frames"][0]["bodies"][1]["label"], "M\\x00ne!");
  const ProgramResult csv = InFixture(Replayer + " labels.vfr --csv --from 2 --to 2");
  EXPECT_NE(csv.out.find(",M\\x00ne!\n"), std::string::npos) << csv.out;
  // The fixture's folder is shared by all tests of the process, so each test removes the files it
  // adds.
  fs::remove(FixtureMatch::Get().Dir() / "labels.vfr");
}

TEST(ReplayProgram, ADamagedFileFailsTheCheckByName) {
  const std::string whole = vfoot::testing::Slurp(FixtureMatch::Get().Recording());
  std::string bytes = whole;
  // Flipping one bit changes the byte whatever its value was, and the file keeps its length, so
  // the damage cannot be taken for a recording cut short.
  bytes[bytes.size() / 2] ^= 0x10;
  std::ofstream(FixtureMatch::Get().Dir() / "flipped.vfr", std::ios::binary) << bytes;
  const ProgramResult r = InFixture(Replayer + " flipped.vfr --verify");
  EXPECT_EQ(r.status, 1);
  // The message of a failed check starts with the file's full path, without the program's name
  // that the usage errors carry in front.
  EXPECT_EQ(r.err.rfind((FixtureMatch::Get().Dir() / "flipped.vfr").string() + ": ", 0), 0u) << r.err;
  fs::remove(FixtureMatch::Get().Dir() / "flipped.vfr");
}

// Every refusal comes before any output, with the reason on standard error:
// usage errors (exit 2) for what contradicts itself or would do nothing, and
// exit 1 for a tick the recording does not hold.
TEST(ReplayProgram, RefusesWhatWouldDoNothingContradictOrShowAnotherTick) {
  // Each row is one command line and its refusal. In the row with speed 1e-300, the 2e+300 frames
  // asked for are far more than a 64-bit integer can count, so the limit has to be checked before
  // the number is turned into one.
  const struct {
    const char* Args;
    int Status;
    // Only the beginning of the message, without the program's name. A leading FILE stands for the
    // recording's path, which is known only at run time.
    const char* Said;
  } cases[] = {
      {"", 2, "nothing to do: give --verify, --json, --csv, --png-at, --video or --html"},
      {"--csv --json", 2, "--json excludes --csv"},
      {"--verify --csv", 2, "--verify excludes --csv"},
      {"--verify --from 3", 2, "--from: does nothing without --json, --csv or --video"},
      {"--png-at 5 x.png --to 9", 2, "--to: does nothing without --json, --csv or --video"},
      {"--csv --speed 2", 2, "--speed requires --video"},
      {"--csv --labels 1", 2, "--labels: does nothing without --png-at or --video"},
      {"--verify --dir .", 2, "--match: does nothing without --png-at, --video or --html"},
      {"--verify .", 2, "DIR: does nothing without --png-at, --video or --html"},
      {"--csv --from 12 --to 10", 2, "--from 12 lies after --to 10"},
      {"--video v.mp4 --speed 0", 2, "--speed: \"0\" must be a number above 0"},
      {"--video v.mp4 --speed nan", 2, "--speed: \"nan\" must be a number above 0"},
      {"--video v.mp4 --speed 1e-300 --to 2", 2,
       "--speed 1e-300 at --fps 20 makes 2e+300 frames of ticks 0 to 2, more than the 1000000 one video may hold"},
      {"--video v.gif --fps 240", 2, "--fps 240: a GIF holds each frame a whole number of hundredths"},
      {"--video v.GIF --fps 30", 2, "--fps 30: a GIF"},
      {"--png-at x p.png", 2, "--png-at: \"x\" must be a whole number of 0 or more"},
      {"--csv --from 1301", 1, "FILE: tick 1301 is beyond the recording, which ends at tick 1300"},
      {"--json --from 5 --to 99999", 1, "FILE: tick 99999 is beyond the recording, which ends at tick 1300"},
      {"--png-at 999999 p.png", 1, "FILE: tick 999999 is beyond the recording, which ends at tick 1300"},
  };
  // The recording is named by its absolute path.
  const std::string file = FixtureMatch::Get().Recording().string();
  for (const auto& c : cases) {
    // The pattern is anchored, so only the messages that open with FILE are changed and the others
    // pass through as written.
    ExpectRefused(Replayer + " fixture.vfr " + c.Args, c.Status,
                  "vfoot-replay: " + std::regex_replace(c.Said, std::regex("^FILE"), file));
  }
  // These are all the output names used in the table above; a refused command must not have
  // created even an empty file.
  for (const char* file : {"x.png", "p.png", "v.mp4", "v.gif", "v.GIF"}) {
    EXPECT_FALSE(fs::exists(FixtureMatch::Get().Dir() / file)) << file;
  }
}

// An output is compared with the inputs by identity: another spelling or a
// link to the recording is caught as well, and the recording stays intact.
TEST(OutputFiles, AnOutputThatIsAnInputOrAnotherOutputIsRefused) {
  const fs::path dir = FixtureMatch::Get().Dir();
  const std::string before = vfoot::testing::Slurp(FixtureMatch::Get().Recording());
  // The link's target is relative and is resolved from the folder the link lies in, so it leads to
  // the fixture beside it.
  fs::create_symlink("fixture.vfr", dir / "link.vfr");
  // Named by their absolute paths, as given.
  const std::string at = dir.string() + "/";
  // The expected messages also fix how a path is spelled: a leading ./ is dropped, while ../ and
  // the folder after it stay as typed. The last row and the one with v.gif name no input at all,
  // but give two outputs of one run the same path.
  const struct {
    std::string Command;
    std::string Said;
  } cases[] = {
      {Replayer + " fixture.vfr --png-at 5 ./fixture.vfr", "vfoot-replay: --png-at " + at + "fixture.vfr is the recording"},
      {Replayer + " link.vfr --html fixture.vfr", "vfoot-replay: --html " + at + "fixture.vfr is the recording"},
      {Replayer + " fixture.vfr --png-at 5 BMP/field.bmp", "vfoot-replay: --png-at " + at + "BMP/field.bmp is a bitmap"},
      {Replayer + " fixture.vfr --png-at 5 v.gif --video v.gif",
       "vfoot-replay: --png-at " + at + "v.gif and --video " + at + "v.gif are one file"},
      {Runner + " --from fixture.vfr --at 150 --ticks 10 --record link.vfr",
       "vfoot-match: --record " + at + "link.vfr is the recording --from reads"},
      {Runner + " --ticks 5 --record ../" + dir.filename().string() + "/Team1.dll",
       "vfoot-match: --record " + at + "../" + dir.filename().string() + "/Team1.dll is team 1's agent library"},
      {Runner + " --ticks 5 --record arg.cfg", "vfoot-match: --record " + at + "arg.cfg is the match's arg.cfg"},
      {Runner + " --ticks 5 --png x.vfr --record x.vfr",
       "vfoot-match: --record " + at + "x.vfr and --png " + at + "x.vfr are one file"},
  };
  for (const auto& c : cases) ExpectRefused(c.Command, 2, c.Said);
  // Exit status and message alone would not show that the recording was opened for writing and
  // emptied first; its bytes do. Every other test of this process reads the same file.
  EXPECT_TRUE(vfoot::testing::Slurp(FixtureMatch::Get().Recording()) == before);
  EXPECT_FALSE(fs::exists(dir / "x.vfr"));
  // Removing a symbolic link takes away the link itself and leaves the recording it points to.
  fs::remove(dir / "link.vfr");
}

// What would make --png fail after the match is found before it: the match
// is then not played at all, so no result is lost.
TEST(RecordProgram, APictureThatCannotBeDrawnIsRefusedBeforeTheMatch) {
  const vfoot::testing::ScratchFolder lone;
  // The runner looks for its drawing module relative to its own place: from a copy in the scratch
  // folder it looks in lib/vfoot beside that folder, where the module is not found.
  fs::copy_file(VFOOT_RUNNER, lone.path() / "vfoot-match");
  lone.CopyFrom(FixtureMatch::Get().Dir());  // the configuration without BMP/
  // The last two rows separate two causes. The usual runner with the scratch folder as its match
  // has the module but no bitmaps; the copied runner, started in the fixture's folder, has the
  // bitmaps but no module.
  const struct {
    std::string Command;
    std::string Said;
    // False where the message ends in a reason that this test leaves open; then only the part
    // before it is compared.
    bool Whole;
  } cases[] = {
      {Runner + " --ticks 5 --png /nonexistent-folder/x.png",
       "vfoot-match: cannot write the picture /nonexistent-folder/x.png: No such file or directory\n", true},
      {Runner + " --ticks 5 --png BMP",
       "vfoot-match: cannot write the picture " + (FixtureMatch::Get().Dir() / "BMP").string() + ": it is a directory\n",
       true},
      {Runner + " " + lone.path().string() + " --ticks 5 --png x.png",
       "vfoot-match: cannot draw the field: Cannot load bitmap " + (lone.path() / "BMP" / "field.bmp").string() + ": ",
       false},
      {(lone.path() / "vfoot-match").string() + " --in-process --ticks 5 --png x.png",
       "vfoot-match: --png needs the drawing module " + (lone.path().parent_path() / "lib/vfoot/vfoot-picture.so").string() +
           ", which cannot be loaded: ",
       false},
  };
  for (const auto& c : cases) ExpectRefused(c.Command, 1, c.Said, c.Whole);
}

TEST(RecordProgram, NamesAndHashesTheLibrariesThatPlay) {
  const fs::path dir = FixtureMatch::Get().Dir();
  // The copy has the contents of team 1's library under a new name, so the recorded name shows
  // that --team2 was followed and not the default Team2.dll. Overwriting matters when the tests
  // are repeated in one process: an ASSERT that fails below returns before the clean-up, and
  // copy_file would throw on the file left behind.
  fs::copy_file(dir / "Team1.dll", dir / "other.so", fs::copy_options::overwrite_existing);
  const ProgramResult r = InFixture(Runner + " --ticks 20 --team2 other.so --record chosen.vfr");
  ASSERT_EQ(r.status, 0) << r.err;
  const record::Recording recording = record::ReadRecording(dir / "chosen.vfr");
  EXPECT_EQ(recording.Libraries[0].Name, "Team1.dll");
  EXPECT_EQ(recording.Libraries[1].Name, "other.so");
  EXPECT_EQ(recording.Libraries[1].Sha256, digest::FileSha256(dir / "other.so"));
  fs::remove(dir / "chosen.vfr");
  fs::remove(dir / "other.so");
}

// Playing on from tick T with the same stateless agents replays the rest of
// the recording exactly, whichever team keeps its recorded commands.
TEST(PlayOn, FromAnyTickReproducesTheRestOfTheRecording) {
  const std::string expected = StateHashLine(FixtureMatch::Get().RunnerOutput());
  // At is the tick whose recorded state the match is played on from. The number of ticks is 1300
  // less At, for instance 824 from tick 476, so that every case ends at tick 1300, where the
  // fixture's own hash was taken; any other end would compare different moments.
  const struct {
    int64_t At;
    const char* Extra;
  } cases[] = {{0, ""}, {476, ""}, {600, " --keep-team 1"}, {1201, " --keep-team 2"}, {1241, ""}};
  for (const auto& c : cases) {
    const ProgramResult r = InFixture(Runner + " --from fixture.vfr --at " + std::to_string(c.At) + " --ticks " +
                                      std::to_string(vfoot::testing::FixtureTicks - c.At) + " --hash" + c.Extra);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(StateHashLine(r.out), expected) << "at " << c.At << c.Extra;
  }
}

// A team that replays its recorded commands plays no library: the output
// names the recording as where its commands come from, and the goal ticks
// count from the kickoff, as the recording does.
TEST(PlayOn, NamesTheRecordingAsTheKeptTeamsSourceAndCountsGoalsFromTheKickoff) {
  const std::string file = FixtureMatch::Get().Recording().string();
  const ProgramResult text = InFixture(Runner + " --from fixture.vfr --at 600 --ticks 10 --keep-team 1");
  ASSERT_EQ(text.status, 0) << text.err;
  // The line breaks are part of the text searched for: the two team lines must follow each other
  // whole, the kept team with the recording and the other with its library.
  EXPECT_NE(text.out.find("\nteam 1 agent recording " + file + "\nteam 2 agent " +
                          (FixtureMatch::Get().Dir() / "Team2.dll").string() + "\n"),
            std::string::npos)
      << text.out;
  const ProgramResult json = InFixture(Runner + " --from fixture.vfr --at 400 --keep-team 2 --json");
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  // The list counts from 0, so team 2 is entry 1. The kept team has its library given as null, and
  // the team that is played has no recording entry.
  EXPECT_EQ(j["teams"][1]["recording"], file);
  EXPECT_TRUE(j["teams"][1]["library"].is_null());
  EXPECT_FALSE(j["teams"][0].contains("recording"));
  // One frame is enough, since the goals are listed for the whole recording whatever range is
  // exported.
  const auto recorded = nlohmann::json::parse(InFixture(Replayer + " fixture.vfr --json --to 0").out);
  std::vector<int64_t> after;
  for (const auto& goal : recorded["goals"]) {
    // A goal at tick 400 itself already belongs to the state played on from, so only later ones
    // can be scored again.
    if (goal["tick"] > 400) after.push_back(goal["tick"]);
  }
  // Without a goal after tick 400 both lists would be empty and the comparison below would pass
  // without testing anything.
  ASSERT_FALSE(after.empty());
  std::vector<int64_t> played;
  for (const auto& goal : j["goals"]) played.push_back(goal["tick"]);
  // Were the ticks counted from where play resumed, each would be 400 too low: a goal recorded at
  // tick 500 would be listed at 100.
  EXPECT_EQ(played, after);
}

TEST(PlayOn, ARecordingOfAPlayOnIsAWholeMatchAgain) {
  // Only 650 ticks are played here, yet the check must count 1300: the new recording also holds
  // the 650 ticks before the point it was played on from.
  const ProgramResult r = InFixture(Runner + " --from fixture.vfr --at 650 --ticks 650 --hash --record playon.vfr");
  ASSERT_EQ(r.status, 0) << r.err;
  const ProgramResult check = InFixture(Replayer + " playon.vfr --verify");
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("identical: 1300 ticks"), std::string::npos) << check.out;
  fs::remove(FixtureMatch::Get().Dir() / "playon.vfr");
}

TEST(PlayOn, RefusesATickBeyondTheRecordingAnUnwritableFileAndOptionsAlone) {
  // The fixture ends at tick 1300, so 1301 is the first tick that has to be refused.
  const ProgramResult beyond = InFixture(Runner + " --from fixture.vfr --at 1301");
  EXPECT_EQ(beyond.status, 1);
  EXPECT_EQ(beyond.err, "vfoot-match: " + FixtureMatch::Get().Recording().string() + ": tick 1301 is beyond the recording, which ends at tick 1300\n");
  const ProgramResult unwritable = InFixture(Runner + " --ticks 5 --record /nonexistent-folder/x.vfr");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, "vfoot-match: cannot write the recording /nonexistent-folder/x.vfr: No such file or directory\n");
  // The first three each lack the option they depend on; the last is complete but names a team
  // other than 1 or 2. Only the exit status for usage errors is compared.
  for (const char* alone : {" --at 5", " --from fixture.vfr", " --keep-team 1", " --from fixture.vfr --at 5 --keep-team 3"}) {
    EXPECT_EQ(InFixture(Runner + alone).status, 2) << alone;
  }
  // The recording's seed plays on, and a kept team has no library to play it.
  const struct {
    const char* Args;
    const char* Said;
  } contradictions[] = {
      {" --from fixture.vfr --at 5 --seed 9", "vfoot-match: --seed: a match played on from a recording (--from) keeps"},
      {" --from fixture.vfr --at 5 --keep-team 2 --team2 Team1.dll", "vfoot-match: --team2: team 2 replays its recorded"},
      {" --from fixture.vfr --at 5 --keep-team 1 --team1 Team1.dll", "vfoot-match: --team1: team 1 replays its recorded"},
  };
  // The messages are compared by their beginnings. Naming Team1.dll for a kept team 1 is refused
  // although it is the library that team plays by default: the option itself is the contradiction,
  // not the file it names.
  for (const auto& c : contradictions) ExpectRefused(Runner + c.Args, 2, c.Said);
}

}  // namespace
}  // namespace vfoot
