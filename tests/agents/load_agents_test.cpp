/*
 * Loads agent libraries from prepared folders and from folders built on the spot, and checks which
 * Library, Entry and Problem each team ends up with. Where a working entry point is expected,
 * TurnOf can call it for robot 1 in a small world, so that the turn command shows which library
 * was really picked. The tests on the ScratchFolder fixture make their own files, and one of them
 * moves the whole process to another working directory for a single call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "agent_folders.h"
#include "agents/agents.h"
#include "fixed_commands.h"
#include "small_world.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using testing::AgentFolder;

// The turn command team `team`'s agent gives robot 1, or 0 without an agent.
double TurnOf(const AgentTable& agents, int16_t team) {
  const AgentEntry entry = agents.Teams[static_cast<std::size_t>(team - 1)].Entry;
  if (entry == nullptr) return 0;
  // Three bodies are the smallest world that gives team 1 a robot: (3 - 1) / 2 = 1.
  testing::SmallWorld world(3);
  return CallRobot(entry, world.Block, 1).Turn;
}

// The turns are compared exactly with what TurnOf returns. Its 0 can mean a missing entry as well
// as an agent that does not turn, so a 0.0 here only counts together with the checks that Entry is
// set.
struct FolderCase {
  const char* folder;
  double team1Turn, team2Turn;
};

TEST(LoadAgents, FindsBothTeamsLibraries) {
  const FolderCase cases[] = {
      {"fixed", FIXED_TURN(1), FIXED_TURN(1)},
      {"so_only", FIXED_TURN(1), FIXED_TURN(1)},      // no .dll: the .so names
      {"mixed_case", FIXED_TURN(1), FIXED_TURN(1)},   // team1.DLL, TEAM2.Dll
      {"dll_over_so", FIXED_TURN(1), 0.0},            // the .dll wins over the .so
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.folder);
    const AgentTable agents = LoadAgents(AgentFolder(c.folder));
    EXPECT_NE(agents.Teams[0].Library, nullptr);
    EXPECT_NE(agents.Teams[1].Library, nullptr);
    EXPECT_NE(agents.Teams[0].Entry, nullptr);
    EXPECT_NE(agents.Teams[1].Entry, nullptr);
    EXPECT_EQ(agents.Teams[0].Problem, "");
    EXPECT_EQ(agents.Teams[1].Problem, "");
    EXPECT_EQ(TurnOf(agents, 1), c.team1Turn);
    EXPECT_EQ(TurnOf(agents, 2), c.team2Turn);
  }
}

TEST(LoadAgents, MissingEntryPointAndMissingLibraryAreProblems) {
  const AgentTable agents = LoadAgents(AgentFolder("no_entry"));
  EXPECT_NE(agents.Teams[0].Library, nullptr);  // loaded, kept, but without an entry
  EXPECT_EQ(agents.Teams[0].Entry, nullptr);
  // The two problems differ in what they name: the missing function for a library that loaded, the
  // missing file for one that did not.
  EXPECT_NE(agents.Teams[0].Problem.find("Team1_Agent"), std::string::npos) << agents.Teams[0].Problem;
  EXPECT_EQ(agents.Teams[1].Library, nullptr);
  EXPECT_EQ(agents.Teams[1].Entry, nullptr);
  EXPECT_NE(agents.Teams[1].Problem.find("Team2.dll"), std::string::npos) << agents.Teams[1].Problem;
  EXPECT_EQ(TurnOf(agents, 1), 0.0);
}

// Called, a variable would fault on every call: it is refused as it is looked up.
TEST(LoadAgents, EntryPointThatIsAVariableIsAProblem) {
  TeamFiles files;
  const fs::path library = AgentFolder("variable_entry") / "Team1.dll";
  // Both teams get the same library: its Team2_Agent is a real function, so refusing team 1's
  // entry must not cost team 2 its own.
  files.Path = {library, library};
  const AgentTable agents = LoadAgentFiles(files);
  EXPECT_EQ(agents.Teams[0].Entry, nullptr);
  EXPECT_EQ(agents.Teams[0].Problem, library.string() + ": Team1_Agent is a variable, not a function");
  EXPECT_NE(agents.Teams[1].Entry, nullptr) << agents.Teams[1].Problem;
}

TEST(LoadAgents, LibraryConstructorCannotChangeOurFloatingPointEnvironment) {
  // The library flushes denormals to zero as it loads, as fast-math builds do.
  const AgentTable agents = LoadAgents(AgentFolder("flushing"));
  // Without a loaded library its constructor would not have run, and the check below would pass
  // while proving nothing.
  ASSERT_NE(agents.Teams[0].Entry, nullptr) << agents.Teams[0].Problem;
  // Below about 2.2e-308 a double is denormal, so with flushing on the product would be 0 instead
  // of 5e-311. The volatile makes the processor multiply at run time; a product folded by the
  // compiler would not show the processor's state.
  volatile double tiny = 1e-310;
  EXPECT_NE(tiny * 0.5, 0.0);
}

class ScratchFolder : public ::testing::Test {
 protected:
  // Must stay declared before dir, which is initialised from it: members are initialised in the
  // order of their declaration.
  testing::ScratchFolder scratch;
  const fs::path& dir = scratch.path();
};

// A FIFO or a folder is refused before the loader would open it (a FIFO
// would keep it waiting for a writer).
TEST_F(ScratchFolder, FileThatIsNoLibraryIsAProblem) {
  struct Case {
    const char* name;
    // Puts the offending thing at the given path. A failed ASSERT inside leaves only this
    // function, not the test, so the loop still goes on.
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"text", [](const fs::path& p) { std::ofstream(p) << "MZ this is not a shared object\n"; }, "Team1.dll"},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "Team1.dll is a FIFO"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "Team1.dll is a directory"},
  };
  for (const Case& c : cases) {
    // All cases use the same name, so the last one's file, FIFO or folder has to go first;
    // remove_all copes with each kind and with nothing there.
    fs::remove_all(dir / "Team1.dll");
    c.make(dir / "Team1.dll");
    const AgentTable agents = LoadAgents(dir);
    EXPECT_EQ(agents.Teams[0].Library, nullptr) << c.name;
    EXPECT_EQ(agents.Teams[0].Entry, nullptr) << c.name;
    EXPECT_NE(agents.Teams[0].Problem.find(c.problem), std::string::npos) << c.name << ": " << agents.Teams[0].Problem;
  }
}

TEST_F(ScratchFolder, EmptyOrMissingFolderLoadsNothing) {
  for (const fs::path& folder : {dir, dir / "absent"}) {
    const AgentTable agents = LoadAgents(folder);
    EXPECT_EQ(agents.Teams[0].Library, nullptr);
    EXPECT_EQ(agents.Teams[1].Library, nullptr);
    EXPECT_FALSE(agents.Teams[0].Problem.empty());
    EXPECT_FALSE(agents.Teams[1].Problem.empty());
  }
}

TEST_F(ScratchFolder, RelativeFolderOpensTheFileNotTheSearchPath) {
  fs::copy_file(AgentFolder("fixed") / "Team1.dll", dir / "Team1.dll");
  const fs::path previous = fs::current_path();
  // The empty folder name below leaves a bare "Team1.dll". The system loader looks up a name
  // without a slash on its search path and not in the working directory, so this passes only if
  // the file itself is opened.
  fs::current_path(dir);
  const AgentTable agents = LoadAgents("");
  fs::current_path(previous);
  EXPECT_NE(agents.Teams[0].Entry, nullptr) << agents.Teams[0].Problem;
}

}  // namespace
}  // namespace vfoot
