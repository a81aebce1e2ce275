// Which agent of a match folder plays a team when it holds several forms,
// and what is refused before a match is played.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "run_program.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

// A std::string, so that the mode and arguments can be appended with + below.
const std::string Runner = VFOOT_RUNNER;

struct Folder {
  const char* name;
  // Cases with two forms list the losing one first, so playing whichever file was written first
  // would fail them.
  std::vector<const char*> files;  // what the folder holds for team 1 ("Team1/agent.py": a folder)
  // Relative to the match folder; for a Python folder it is the folder itself, not the agent.py
  // inside.
  const char* plays;               // the one that plays team 1
};

void PrintTo(const Folder& f, std::ostream* os) { *os << f.name; }

class MatchFolderAgent : public ::testing::TestWithParam<Folder> {};

TEST_P(MatchFolderAgent, TheFirstFormInTheDocumentedOrderPlays) {
  const ScratchFolder folder;
  folder.CopyFrom(VFOOT_MATCH_DIR);
  // Team 2 is the same library in every case, so only team 1's form varies. copy_file throws if
  // the target exists, so CopyFrom must not have brought this file already.
  fs::copy_file(fs::path(VFOOT_MATCH_DIR) / "Team2.dll", folder.path() / "Team2.dll");
  for (const char* file : GetParam().files) {
    const std::string name = file;
    // The name alone picks the content: "Team1.so" gets the library, a bare "Team1" the program,
    // and "Team1/agent.py" falls through to the Python source.
    if (name.ends_with(".dll") || name.ends_with(".so")) {
      fs::copy_file(VFOOT_STILL_AGENT, folder.path() / name);
    } else if (name == "Team1") {
      // copy_file carries the permissions over too, so the program keeps its run bit.
      fs::copy_file(VFOOT_STDIO_EXAMPLE, folder.path() / name);
    } else {
      folder.Write(name, "def act(view, robot):\n    return 0, 0\n");
    }
  }
  const ProgramResult r = RunProgram(folder.path(), Runner + " --in-process --ticks 5");
  ASSERT_EQ(r.status, 0) << r.err;
  // The closing newline matters: without it, an expected "Team1" would also match a line naming
  // "Team1.py".
  EXPECT_NE(r.out.find("team 1 agent " + (folder.path() / GetParam().plays).string() + "\n"), std::string::npos)
      << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MatchFolderAgent,
    ::testing::Values(Folder{"library_before_python", {"Team1.py", "Team1.dll"}, "Team1.dll"},
                      Folder{"so_before_python", {"Team1.py", "Team1.so"}, "Team1.so"},
                      Folder{"python_file", {"Team1.py"}, "Team1.py"},
                      Folder{"python_file_before_folder", {"Team1.py", "Team1/agent.py"}, "Team1.py"},
                      Folder{"python_folder", {"Team1/agent.py"}, "Team1"},
                      Folder{"program", {"Team1"}, "Team1"}));

TEST(ProgramTeam, AScriptWithoutRunBitOrInterpreterIsRefusedBeforeTheMatch) {
  const ScratchFolder folder;
  folder.Write("bot.sh", "#!/bin/sh\necho vfoot-agent 1 text\n");
  folder.Write("lost.sh", "#!/no/such/interpreter\n");
  // With its run bit set, this script gets past the complaint expected for bot.sh, and its missing
  // interpreter becomes the reason.
  chmod((folder.path() / "lost.sh").c_str(), 0755);
  struct Refusal {
    std::string team;
    std::string reason;
  };
  // The quotes in the last row keep the interpreter and its argument together as one --team2
  // value.
  const Refusal refusals[] = {
      {(folder.path() / "bot.sh").string(),
       (folder.path() / "bot.sh").string() +
           " has no run bit: make it executable (chmod +x) or name its interpreter (NAME=PATH ARGS...)"},
      {(folder.path() / "lost.sh").string(),
       (folder.path() / "lost.sh").string() + ": its interpreter /no/such/interpreter is missing or not executable"},
      {"'js=/no/such/node bot.js'", "/no/such/node: no such program"},
  };
  for (const Refusal& r : refusals) {
    for (const char* mode : {"", " --in-process"}) {
      const ProgramResult result = RunProgram(VFOOT_MATCH_DIR, Runner + mode + " --ticks 5 --team2 " + r.team);
      EXPECT_EQ(result.status, 1) << r.team;
      // Nothing on standard output shows that the refusal came before any match was reported.
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "vfoot-match: team 2 cannot play: " + r.reason + "\n");
    }
  }
}

}  // namespace
}  // namespace vfoot
