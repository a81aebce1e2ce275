// vfoot-agent-host --probe: what a library exports, learnt without letting
// it near the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

const std::string Host = VFOOT_AGENT_HOST;

// One row of the table. The three flags and the error text are compared with the JSON that the
// probe prints.
struct ProbeCase {
  const char* name;
  // An absolute path is used as it stands. A relative one names a file in the scratch folder,
  // which does not exist yet when the table of cases is built.
  fs::path library;
  bool loadable, team1, team2;
  // An empty string is found in every text, so a row with "" leaves the wording open. Whether
  // there is an error at all is still checked against `loadable`.
  const char* error;  // part of the error
};

// GoogleTest finds this by its name and shows the case's name in messages instead of the bytes of
// the struct.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class Probe : public ::testing::TestWithParam<ProbeCase> {
 public:
  // Runs once before the first case, so the cases share these files and must leave them as they
  // are.
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<ScratchFolder>();
    fs::create_directories(Scratch() / "folder.dll");
    ::mkfifo((Scratch() / "fifo.dll").c_str(), 0600);
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // case reads it.
    std::ofstream(Scratch() / "text.dll") << "not a library\n";
    // A real library cut after its headers.
    fs::copy_file(MatchDir / "Team1.dll", Scratch() / "truncated.dll", fs::copy_options::overwrite_existing);
    fs::resize_file(Scratch() / "truncated.dll", 1024);
    fs::create_symlink(MatchDir / "Team1.dll", Scratch() / "link.dll");
  }
  static void TearDownTestSuite() { scratch_.reset(); }
  // Valid only between SetUpTestSuite and TearDownTestSuite: outside them the pointer is null.
  static const fs::path& Scratch() { return scratch_->path(); }

 private:
  inline static std::unique_ptr<ScratchFolder> scratch_;
};

TEST_P(Probe, PrintsOneJsonLineAndExitsWithZero) {
  const ProbeCase& c = GetParam();
  const fs::path library = c.library.is_absolute() ? c.library : Scratch() / c.library;
  // The limit ends the constructor that hangs, and the EndlessConstructor row expects these 300 ms
  // in its error.
  const ProgramResult r = RunProgram(Scratch(), Host + " --probe " + library.string() + " --call-limit 300");
  // A library that cannot be loaded is an answer, not a failure of the probe: the status is 0 for
  // it too.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Parsing throws on empty output, so back() below has a character to read.
  const auto j = json::parse(r.out);
  EXPECT_EQ(r.out.back(), '\n');
  // The first newline is also the last character, so there is exactly one line.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
  EXPECT_EQ(j["library"], library.string());
  EXPECT_EQ(j["loadable"], c.loadable);
  EXPECT_EQ(j["team1"], c.team1);
  EXPECT_EQ(j["team2"], c.team2);
  const std::string error = j["error"];
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
  // The error is empty exactly when the library loads, which also covers the Truncated row, whose
  // expected text is "".
  EXPECT_EQ(error.empty(), c.loadable) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, Probe,
    ::testing::Values(ProbeCase{"ExampleTeam", MatchDir / "Team1.dll", true, true, true, ""},
                      ProbeCase{"Team1Only", fs::path(VFOOT_AGENT_FOLDERS) / "flushing" / "Team1.dll", true, true,
                                false, ""},
                      // Its Team1_Agent is a variable: no entry point.
                      ProbeCase{"VariableEntry", fs::path(VFOOT_AGENT_FOLDERS) / "variable_entry" / "Team1.dll",
                                true, false, true, ""},
                      // What the link names is what is sealed and loaded.
                      ProbeCase{"Link", "link.dll", true, true, true, ""},
                      // The library it needs lies beside it, out of the root.
                      ProbeCase{"NeedsALibraryBesideIt", VFOOT_NEEDS_A_DEPENDENCY, false, false, false,
                                "libvfoot_test_dependency.so: cannot open shared object file"},
                      ProbeCase{"Missing", "absent.dll", false, false, false, "No such file"},
                      ProbeCase{"Folder", "folder.dll", false, false, false, "is a directory"},
                      ProbeCase{"Fifo", "fifo.dll", false, false, false, "is a FIFO"},
                      ProbeCase{"Text", "text.dll", false, false, false, "text.dll"},
                      // The loader may refuse it or fault on it: either way it is no library.
                      ProbeCase{"Truncated", "truncated.dll", false, false, false, ""},
                      ProbeCase{"CrashingConstructor", Misbehaving("faults_in_constructor"), false, false,
                                false, "signal 11"},
                      ProbeCase{"EndlessConstructor", Misbehaving("hangs_in_constructor"), false, false,
                                false, "longer than 300 ms"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeCommandLine, TakesTheRunnersCallLimitsAndHelpsPlainly) {
  const std::string library = (MatchDir / "Team1.dll").string();
  struct Case {
    std::string limit;
    int status;
  };
  // Both sides of the upper bound, a leading zero, a number too large for 32 bits, zero just below
  // the lower bound, and a fraction.
  for (const Case& c : {Case{"3600000", 0}, Case{"0300", 0}, Case{"3600001", 2}, Case{"99999999999", 2},
                        Case{"0", 2}, Case{"1.5", 2}}) {
    const ProgramResult r = RunProgram(MatchDir, Host + " --probe " + library + " --call-limit " + c.limit);
    EXPECT_EQ(r.status, c.status) << c.limit << ": " << r.err;
    if (c.status == 2) {
      EXPECT_NE(r.err.find("must be a whole number from 1 to 3600000"), std::string::npos) << r.err;
    }
  }
  // The options only the simulator gives stay out of the help, also as
  // what --probe cannot go with.
  const ProgramResult help = RunProgram(MatchDir, Host + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--probe LIB"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("Excludes"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("--serve"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace vfoot
