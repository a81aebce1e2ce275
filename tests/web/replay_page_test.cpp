// vfoot-replay --html: a page from a recording, and none at all from a file
// that is not one or when the page cannot be made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::testing {
namespace {

namespace fs = std::filesystem;

// The paths go inside single quotes, so spaces in them are harmless but a single quote is not
// allowed. `more` is appended as it stands and must bring its own quoting.
std::string Replay(const fs::path& file, const fs::path& page, const std::string& more = "") {
  return std::string(VFOOT_REPLAY) + " '" + file.string() + "' --html '" + page.string() + "' " + more;
}

TEST(ReplayPage, WritesThePageOfARecordingAndNoneWhenItCannot) {
  ScratchFolder scratch;
  const fs::path& dir = scratch.path();
  const fs::path recording = dir / "m.vfr";
  ASSERT_EQ(RunProgram(VFOOT_MATCH_DIR, std::string(VFOOT_RUNNER) + " --seed 3 --ticks 400 --record '" +
                                           recording.string() + "'").status, 0);
  const std::string bytes = Slurp(recording);
  // Both streams are temporaries, closed at the end of their statement, so the bytes are on file
  // before any program reads them.
  std::ofstream(dir / "cut.vfr", std::ios::binary) << bytes.substr(0, 40);
  std::ofstream(dir / "noise.vfr", std::ios::binary) << std::string(5000, '\x5a');

  const ProgramResult made = RunProgram(VFOOT_MATCH_DIR, Replay(recording, dir / "m.html"));
  EXPECT_EQ(made.status, 0) << made.err;
  const std::string page = Slurp(dir / "m.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  // 400 ticks give 401 frames: the starting position, then one after each tick.
  EXPECT_NE(page.find("\"frames\":401"), std::string::npos);

  // Bitmaps the pictures refuse too; messages name them by their full paths.
  ScratchFolder bad;
  fs::copy(fs::path(VFOOT_MATCH_DIR) / "BMP", bad.path() / "BMP");
  fs::remove(bad.path() / "BMP" / "field.bmp");
  // mkfifo fails on an existing name, hence the remove before it. Opening a FIFO to read blocks
  // until a writer comes, and none does here, so a program that simply opened it would hang.
  ASSERT_EQ(::mkfifo((bad.path() / "BMP" / "field.bmp").c_str(), 0600), 0);
  // The command gives this folder as BMP/.. but the message is expected without that detour, so
  // the path must be resolved before it is printed.
  const std::string fifoSaid = "no page written: cannot load the bitmap " + (bad.path() / "BMP" / "field.bmp").string() +
                               ": not a regular file but a FIFO";

  struct Case {
    const char* what;
    std::string command;
    std::string said;
  };
  // Each case writes to a page name of its own, so one case cannot hide what another leaves
  // behind.
  const Case cases[] = {
      {"cut short", Replay(dir / "cut.vfr", dir / "cut.html"), "cut.vfr"},
      {"not a recording", Replay(dir / "noise.vfr", dir / "noise.html"), "noise.vfr"},
      {"missing", Replay(dir / "none.vfr", dir / "none.html"), "none.vfr"},
      {"no bitmaps", Replay(recording, dir / "nobmp.html", "--dir '" + dir.string() + "'"), "no page written"},
      {"a FIFO as a bitmap", Replay(recording, dir / "fifo.html", "--dir '" + bad.path().string() + "/BMP/..'"), fifoSaid},
      {"no folder for the page", Replay(recording, dir / "none" / "m.html"),
       "vfoot-replay: cannot write the page " + (dir / "none" / "m.html").string() + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult r = RunProgram(VFOOT_MATCH_DIR, c.command);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // Nothing but the one good page (and the inputs) in the folder.
  int pages = 0;
  // Counts whatever is not a .vfr, so a leftover temporary file fails the test as well as a stray
  // page.
  for (const auto& e : fs::directory_iterator(dir)) pages += e.path().extension() != ".vfr";
  EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace vfoot::testing
