// The model from the three configuration texts, and the folder reader
// built on it.
#include "config/parse_match.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_error.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;

const fs::path DefaultMatch = fs::path(VFOOT_SOURCE_DIR) / "default-match";

std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Texts {
  std::string rules = Text(DefaultMatch / "arg.cfg");
  std::string team1 = Text(DefaultMatch / "TEAM1.cfg");
  std::string team2 = Text(DefaultMatch / "TEAM2.cfg");
};

TEST(ParseMatch, TheTextsGiveTheModelTheFolderGives) {
  const Texts t;
  std::vector<std::string> warnings;
  ParseOptions options;
  options.Warnings = &warnings;
  const MatchModel parsed = ParseMatch(t.rules, t.team1, t.team2, options);
  EXPECT_EQ(parsed, ReadMatchFolder(DefaultMatch, &warnings));
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(parsed.Parameters.Count, 11);
  EXPECT_EQ(parsed.Formation.Side[1], -1);
  EXPECT_EQ(parsed.Formation.Side[6], 1);
  EXPECT_EQ(parsed.Field, GeometryOf(parsed.Parameters));
  EXPECT_EQ(parsed.Field.MouthLow, 150);
}

// Messages name each text as a file of the place it came from, and the
// warnings before a failure travel with it.
TEST(ParseMatch, FailuresAndWarningsNameTheFileOfTheGivenFolder) {
  Texts t;
  t.team1 = "header\nKeeper 1 7 10 -330+5 200 0 2000 1\n" + t.team1.substr(t.team1.find("Back"));
  t.team2 = "header\nKeeper 1 7 10\n" + t.team2.substr(t.team2.find("Back"));
  ParseOptions options;
  options.Folder = "match.vfr";
  try {
    ParseMatch(t.rules, t.team1, t.team2, options);
    FAIL() << "parsed";
  } catch (const ConfigError& e) {
    EXPECT_EQ(e.kind, ConfigError::Kind::BadContent);
    EXPECT_EQ(e.file, "TEAM2.cfg");
    EXPECT_EQ(std::string(e.what()).rfind("match.vfr/TEAM2.cfg:2: ", 0), 0u) << e.what();
    ASSERT_EQ(e.warnings.size(), 1u);
    EXPECT_EQ(e.warnings[0].rfind("match.vfr/TEAM1.cfg:2: warning: ", 0), 0u) << e.warnings[0];
  }
}

// The folder reader opens a file only once the ones before it have parsed:
// the first fault of the folder is the one reported.
TEST(ReadMatchFolder, ReportsTheFirstFaultInFileOrder) {
  const testing::ScratchFolder dir;
  dir.CopyFrom(DefaultMatch, {"arg.cfg"});
  EXPECT_THROW(
      {
        try {
          ReadMatchFolder(dir.path());
        } catch (const ConfigError& e) {
          EXPECT_EQ(e.kind, ConfigError::Kind::CannotOpen);
          EXPECT_EQ(e.file, "TEAM1.cfg");
          throw;
        }
      },
      ConfigError);
  dir.Write("arg.cfg", "(5)\n(4)\n");
  try {
    ReadMatchFolder(dir.path());
    FAIL() << "read";
  } catch (const ConfigError& e) {
    EXPECT_EQ(e.kind, ConfigError::Kind::BadContent);
    EXPECT_EQ(e.file, "arg.cfg");
    EXPECT_EQ(e.folder, dir.path());
  }
}

}  // namespace
}  // namespace vfoot
