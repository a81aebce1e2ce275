// Every option that writes a file, against every kind of thing that may
// stand at its path: a regular file is replaced whole (keeping its
// permissions) and a link written through; a missing folder, a device, a
// FIFO or a folder is refused before any work and left as it was; a file
// the run reads is refused as a usage error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>


#include "fixture_match.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::FixtureMatch;
using vfoot::testing::ProgramResult;
using vfoot::testing::RunProgram;
using vfoot::testing::Slurp;

struct WritingOption {
  const char* program;
  const char* what;  // as the refusals name the output
  std::string command;  // OUT stands for the output path
  std::string input;    // a file of the match folder the run reads
  std::string begins;   // what the file written begins with
  int written = 0;      // the exit status when it was written
};

std::vector<WritingOption> WritingOptions() {
  // Under timeout, so that an output that waits (a FIFO) fails the test.
  const std::string runner = "timeout 60 " VFOOT_RUNNER " --in-process --ticks 5";
  const std::string replay = "timeout 60 " VFOOT_REPLAY " fixture.vfr";
  std::vector<WritingOption> options = {
      {"vfoot-match", "the recording", runner + " --record OUT", "arg.cfg", "VFOOTREC"},
      {"vfoot-match", "the picture", runner + " --png OUT", "BMP/field.bmp", "\x89PNG"},
      {"vfoot-replay", "the picture", replay + " --png-at 5 OUT", "fixture.vfr", "\x89PNG"},
      {"vfoot-replay", "the video", replay + " --video OUT --to 10", "fixture.vfr", std::string("\0\0\0", 3)},
      {"vfoot-replay", "the page", replay + " --html OUT", "fixture.vfr", "<!DOCTYPE html>"},
  };
#ifdef VFOOT_WINDOW
  // Ended by SIGTERM after a while, the window finishes its recording.
  options.push_back({"vfoot", "the recording",
                     "QT_QPA_PLATFORM=offscreen timeout -s TERM 1.5 " VFOOT_WINDOW " --record OUT", "TEAM1.cfg",
                     "VFOOTREC", 124});
#endif
  return options;
}

enum class Kind { Regular, MissingFolder, Device, Fifo, Link, Folder, Input };

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::Regular: return "a regular file";
    case Kind::MissingFolder: return "a missing folder";
    case Kind::Device: return "a device";
    case Kind::Fifo: return "a FIFO";
    case Kind::Link: return "a link";
    case Kind::Folder: return "a folder";
    case Kind::Input: return "an input";
  }
  return "";
}

TEST(OutputPaths, AreWrittenWholeOrRefusedAndLeftAsTheyWere) {
  const testing::ScratchFolder scratch;
  const fs::path match = scratch.path() / "m", out = scratch.path() / "out";
  fs::copy(FixtureMatch::Get().Dir(), match, fs::copy_options::recursive);
  fs::create_directory(out);
  for (const WritingOption& option : WritingOptions()) {
    for (const Kind kind : {Kind::Regular, Kind::MissingFolder, Kind::Device, Kind::Fifo, Kind::Link, Kind::Folder,
                            Kind::Input}) {
      SCOPED_TRACE(option.command + " at " + Name(kind));
      fs::path path = out / "file";
      std::string refusal;  // "" when it is written
      switch (kind) {
        case Kind::Regular:
          std::ofstream(path) << "old";
          fs::permissions(path, fs::perms(0640));
          break;
        case Kind::MissingFolder:
          path = out / "none" / "file";
          refusal = "No such file or directory";
          break;
        case Kind::Device:
          // A node of its own: were it replaced, nothing of the machine's is.
          if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) continue;
          refusal = "it is a character device";
          break;
        case Kind::Fifo:
          ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
          refusal = "it is a FIFO";
          break;
        case Kind::Link:
          std::ofstream(out / "target") << "old";
          fs::create_symlink("target", path);
          break;
        case Kind::Folder:
          fs::create_directory(path);
          refusal = "it is a directory";
          break;
        case Kind::Input:
          path = match / option.input;
          break;
      }
      const std::string before = kind == Kind::Input ? Slurp(path) : "";
      const std::string command = option.command;
      const ProgramResult r =
          RunProgram(match, command.substr(0, command.find("OUT")) + "'" + path.string() + "'" +
                                command.substr(command.find("OUT") + 3));
      if (kind == Kind::Input || !refusal.empty()) {
        EXPECT_EQ(r.out, "") << "refused before any work";
      }
      if (kind == Kind::Input) {
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(path.string() + " is "), std::string::npos) << r.err;
        EXPECT_TRUE(Slurp(path) == before);
      } else if (!refusal.empty()) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string(option.program) + ": cannot write " + option.what + " " + path.string() + ": " +
                             refusal + "\n");
        const auto type = fs::symlink_status(path).type();
        EXPECT_EQ(type, kind == Kind::Device   ? fs::file_type::character
                        : kind == Kind::Fifo   ? fs::file_type::fifo
                        : kind == Kind::Folder ? fs::file_type::directory
                                               : fs::file_type::not_found);
        if (kind == Kind::Folder) {
          EXPECT_TRUE(fs::is_empty(path));
        }
      } else {
        EXPECT_EQ(r.status, option.written) << r.err;
        const fs::path written = kind == Kind::Link ? out / "target" : path;
        EXPECT_EQ(Slurp(written).substr(0, option.begins.size()), option.begins);
        if (kind == Kind::Link) {
          EXPECT_TRUE(fs::is_symlink(path));
        }
        if (kind == Kind::Regular) {
          EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
        }
      }
      // Nothing else is left in the output folder: no temporary, no part.
      for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "file" || name == "target") << name;
      }
      for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
    }
  }
}

}  // namespace
}  // namespace vfoot
