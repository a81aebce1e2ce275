/*
 * Creates files in a scratch folder and checks which path FindFile picks for a name, or that it
 * returns nullopt.
 */
#include "config/find_file.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

using testing::ScratchFolder;

// The two names can exist side by side only on a case-sensitive file system.
TEST(FindFile, ExactNameWinsOverCaseVariants) {
  ScratchFolder dir;
  dir.Write("ARG.CFG", "upper");
  dir.Write("arg.cfg", "exact");
  EXPECT_EQ(FindFile(dir.path(), "arg.cfg"), dir.path() / "arg.cfg");
}

TEST(FindFile, FallsBackToFirstCaseInsensitiveMatchInNameOrder) {
  ScratchFolder dir;
  dir.Write("team1.CFG", "");
  dir.Write("Team1.cfg", "");
  dir.Write("other.cfg", "");
  // "Team1.cfg" < "team1.CFG" in byte order.
  EXPECT_EQ(FindFile(dir.path(), "TEAM1.cfg"), dir.path() / "Team1.cfg");
}

// The whole name has to match, so a longer name that begins with it does not count. A missing
// folder gives nullopt as well, not an exception.
TEST(FindFile, NoneWhenAbsent) {
  ScratchFolder dir;
  dir.Write("TEAM1.cfg.bak", "");
  EXPECT_EQ(FindFile(dir.path(), "TEAM1.cfg"), std::nullopt);
  EXPECT_EQ(FindFile(dir.path() / "missing", "TEAM1.cfg"), std::nullopt);
}

// The two names differ only in the case of one Cyrillic letter, bytes d0 90 against d0 b0, so
// folding by Unicode rules would wrongly match them.
TEST(FindFile, CaseFoldingIsAsciiOnly) {
  ScratchFolder dir;
  dir.Write("\xd0\x90.bmp", "");  // Cyrillic capital A in UTF-8
  EXPECT_EQ(FindFile(dir.path(), "\xd0\xb0.bmp"), std::nullopt);
}

}  // namespace
}  // namespace vfoot
