// The recording file: written as the match goes, and read back safely when
// it was cut short, damaged, or written by another version.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <vector>

#include "fixture_match.h"
#include "match/match.h"
#include "record/format.h"
#include "record/recorder.h"
#include "record/replay.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::record {
namespace {

namespace fs = std::filesystem;
using vfoot::testing::FixtureMatch;
using vfoot::testing::Slurp;

class ScratchFile : public ::testing::Test {
 protected:
  void Write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

  const vfoot::testing::ScratchFolder folder;
  const fs::path path = folder.path() / "test.vfr";
};

using RecordingWriter = ScratchFile;

// Held to one processor (a crowded tournament's match) the match and its
// writing process take turns on it: both ways every batch must land.
class OnProcessors : public ScratchFile, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::sched_getaffinity(0, sizeof all_, &all_), 0);
    if (!GetParam()) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &all_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  }
  void TearDown() override { ::sched_setaffinity(0, sizeof all_, &all_); }

  // Records `ticks` ticks of a match into `path` in a process of its own
  // that then ends as `end` says, and waits until the writing process has
  // put the file in place. The file holds "old" before.
  enum class End { Killed, Destroyed, Finished };
  Recording RecordAndEnd(int ticks, End end) const {
    std::ofstream(path) << "old";
    const fs::path dir = FixtureMatch::Get().Dir();  // made here, not in the child
    const pid_t child = ::fork();
    if (child == 0) {
      try {
        LoadOptions options;
        options.Seed = 5;
        auto match = LoadMatch(dir, options);
        auto recorder = std::make_unique<Recorder>(path, dir, *match, std::array<RecordedLibrary, 2>{});
        for (int t = 0; t < ticks; ++t) {
          MatchTick(*match);
          recorder->Tick(*match);
        }
        // Until the recording ends, what was there stays.
        if (Slurp(path) != "old") ::_exit(3);
        if (end == End::Killed) ::raise(SIGKILL);
        if (end == End::Finished) recorder->Finish(*match);
        recorder.reset();
      } catch (...) {
        ::_exit(4);
      }
      ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (end == End::Killed) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // The writing process outlives a killed recorder for a moment.
    for (int wait = 0; wait < 1000 && Slurp(path) == "old"; ++wait) ::usleep(10000);
    return ReadRecording(path);
  }

 private:
  cpu_set_t all_;
};

INSTANTIATE_TEST_SUITE_P(RecordingWriter, OnProcessors, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OneProcessor" : "AllProcessors"; });

// A recorder killed keeps every batch it handed over (at most BatchTicks
// of play are lost); one destroyed without Finish keeps every tick, both
// without an end; one finished is whole.
TEST_P(OnProcessors, TheRecordingHoldsEveryBatchHandedOverHoweverItEnds) {
  const int ticks = 3 * BatchTicks + 7;
  const Recording killed = RecordAndEnd(ticks, End::Killed);
  EXPECT_EQ(killed.Ticks, 3 * BatchTicks);
  EXPECT_FALSE(killed.Complete);
  EXPECT_NE(killed.Damage.find("ends early"), std::string::npos) << killed.Damage;
  const Recording dropped = RecordAndEnd(ticks, End::Destroyed);
  EXPECT_EQ(dropped.Ticks, ticks);
  EXPECT_FALSE(dropped.Complete);
  const Recording finished = RecordAndEnd(ticks, End::Finished);
  EXPECT_EQ(finished.Ticks, ticks);
  EXPECT_TRUE(finished.Complete);
  // Nothing is left beside it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// The window's reset button restores the kickoff outside the step: the
// recording says so, and replays (and a recording played on from it) follow.
TEST_F(RecordingWriter, AKickoffResetOutsideTheStepIsReplayed) {
  LoadOptions options;
  options.Seed = 9;
  auto match = LoadMatch(FixtureMatch::Get().Dir(), options);
  match->Hand.HandNumber = -1;
  std::vector<World> live{match->World};
  {
    Recorder recorder(path, FixtureMatch::Get().Dir(), *match, {});
    for (int t = 1; t <= 250; ++t) {
      MatchTick(*match);
      recorder.Tick(*match);
      if (t == 137 || t == 200) {
        KickoffReset(*match);
        recorder.Reset(*match);
      }
      live.push_back(match->World);
    }
    recorder.Finish(*match);
  }
  Replay replay(path);
  EXPECT_EQ(replay.Data().Resets, (std::vector<int64_t>{137, 200}));
  EXPECT_TRUE(replay.Verify().Identical) << replay.Verify().Message;
  for (const int64_t t : {136, 138, 199, 201, 250}) EXPECT_TRUE(replay.Seek(t) == live[static_cast<std::size_t>(t)]) << t;

  const fs::path on = path.string() + ".on";
  {
    replay.Seek(180);
    auto resumed = MatchAt(replay);
    Recorder recorder(on, replay.Data(), replay.StateDigests(180), 180, *resumed, {});
    for (int t = 181; t <= 250; ++t) {
      if (t == 201) {
        KickoffReset(*resumed);
        recorder.Reset(*resumed);
      }
      MatchTick(*resumed);
      recorder.Tick(*resumed);
    }
    recorder.Finish(*resumed);
  }
  Replay again(on);
  EXPECT_EQ(again.Data().Resets, (std::vector<int64_t>{137, 200}));
  EXPECT_TRUE(again.Verify().Identical) << again.Verify().Message;
  fs::remove(on);
}

// At the final whistle the recording is finished and in place, whoever
// goes on calling the recorder (the window stays open): later ticks and
// resets are not recorded, and Finish only says how it went.
TEST_F(RecordingWriter, TheFinalWhistleFinishesTheRecording) {
  LoadOptions options;
  options.Seed = 6;
  auto match = LoadMatch(FixtureMatch::Get().Dir(), options);
  Recorder recorder(path, FixtureMatch::Get().Dir(), *match, {});
  while (match->World.State.Half < 3) {
    MatchTick(*match);
    recorder.Tick(*match);
  }
  const int64_t whistle = match->World.Tick;
  EXPECT_TRUE(recorder.Finished());
  Replay replay(path);
  EXPECT_TRUE(replay.Data().Complete);
  EXPECT_EQ(replay.Data().Ticks, whistle);
  EXPECT_TRUE(replay.Verify().Identical) << replay.Verify().Message;
  KickoffReset(*match);
  recorder.Reset(*match);
  MatchTick(*match);
  recorder.Tick(*match);
  recorder.Finish(*match);
  EXPECT_EQ(ReadRecording(path).Ticks, whistle);
}

TEST_F(RecordingWriter, AnUnwritableFileIsRefusedByName) {
  auto match = LoadMatch(FixtureMatch::Get().Dir());
  try {
    Recorder recorder("/nonexistent-folder/x.vfr", FixtureMatch::Get().Dir(), *match, {});
    FAIL() << "no error";
  } catch (const RecordError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.vfr: cannot create"), std::string::npos) << e.what();
  }
}

using DamagedRecording = ScratchFile;

// Cut anywhere, a recording replays up to its last tick whose commands and
// digest are there, not only up to its last full state.
TEST_F(DamagedRecording, ACutShortFileReplaysToItsLastVerifiedTick) {
  const std::string whole = Slurp(FixtureMatch::Get().Recording());
  for (const double part : {0.2, 0.5, 0.9, 0.999}) {
    Write(whole.substr(0, static_cast<std::size_t>(static_cast<double>(whole.size()) * part)));
    Replay replay(path);
    const Recording& r = replay.Data();
    EXPECT_FALSE(r.Complete) << part;
    EXPECT_EQ(r.LastTick() % KeyframeTicks, 0) << part;
    EXPECT_LE(r.Ticks, vfoot::testing::FixtureTicks) << part;
    EXPECT_EQ(replay.LastVerifiedTick(), r.Ticks) << part;
    EXPECT_EQ(r.Damage, path.string() + ": the file ends early (the writer stopped before closing it)") << part;
    EXPECT_EQ(replay.Notice(), r.Damage + "; replaying up to tick " + std::to_string(r.Ticks) + ", the last verified tick")
        << part;
    EXPECT_EQ(replay.Seek(r.Ticks + 50).Tick, r.Ticks) << part;
    const VerifyResult check = replay.Verify();
    EXPECT_FALSE(check.Identical) << part;
    EXPECT_EQ(check.FirstDifference, -1) << part;  // nothing differs, the rest is missing
    EXPECT_EQ(check.Message, r.Damage + "; every tick up to tick " + std::to_string(r.Ticks) + " verifies") << part;
  }
}

// A few bits of a zstd stream are read by nothing (where a table has room
// to spare), and which bytes hold them depends on where the writing process
// flushed: a flip there decodes to the very same records, which the check
// must then find identical.
TEST_F(DamagedRecording, AFlippedByteFailsTheReadOrTheCheck) {
  const std::string whole = Slurp(FixtureMatch::Get().Recording());
  const Recording original = ReadRecording(FixtureMatch::Get().Recording());
  for (const std::size_t at : {std::size_t{20}, std::size_t{400}, whole.size() / 3, whole.size() / 2,
                               whole.size() - 30, whole.size() - 2}) {
    for (const unsigned char bit : {0x01, 0x80}) {
      std::string bytes = whole;
      bytes[at] = static_cast<char>(bytes[at] ^ bit);
      Write(bytes);
      try {
        Replay replay(path);
        const VerifyResult check = replay.Verify();
        if (check.Identical) {
          const Recording& read = replay.Data();
          EXPECT_TRUE(read.Complete && read.Commands == original.Commands && read.Digests == original.Digests &&
                      read.FinalHash == original.FinalHash)
              << "byte " << at << " changed the match, and the check found it identical";
          continue;
        }
        EXPECT_EQ(check.Message.rfind(path.string() + ": ", 0), 0u) << check.Message;
      } catch (const RecordError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
      }
    }
  }
}

// A changed byte costs at most what cutting the file at that byte costs:
// every record decoded before the damage stays, the zstd checksum at the
// very end included.
TEST_F(DamagedRecording, AFlippedByteKeepsEveryRecordBeforeIt) {
  const std::string whole = Slurp(FixtureMatch::Get().Recording());
  for (const std::size_t at : {whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4}) {
    SCOPED_TRACE(at);
    Write(whole.substr(0, at));
    const Recording cut = ReadRecording(path);
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    Write(bytes);
    Replay replay(path);
    const Recording& flipped = replay.Data();
    EXPECT_GE(flipped.Ticks, cut.Ticks);
    EXPECT_GE(flipped.LastTick(), cut.LastTick());
    EXPECT_FALSE(flipped.Complete);
    EXPECT_NE(replay.Notice().find("; replaying up to tick " + std::to_string(replay.LastTick())), std::string::npos)
        << replay.Notice();
    EXPECT_FALSE(replay.Verify().Identical);
  }
  std::string checksum = whole;
  checksum.back() = static_cast<char>(checksum.back() ^ 0x01);
  Write(checksum);
  const Recording r = ReadRecording(path);
  EXPECT_EQ(r.LastTick(), vfoot::testing::FixtureTicks);
  EXPECT_NE(r.Damage.find("the compressed data is damaged"), std::string::npos) << r.Damage;
}

// Held to a few seconds (and, outside the address sanitizer, 4 GiB), so
// that a reader that waits or reads on fails the test instead of hanging it
// or exhausting the machine: exits 0 after printing why `file` is refused.
[[noreturn]] void ReadInABoundedChild(const fs::path& file) {
  ::alarm(5);
  // AddressSanitizer reserves far more address space than any cap allows.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VFOOT_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(VFOOT_ADDRESS_SANITIZER)
  const rlimit memory{rlim_t{4} << 30, rlim_t{4} << 30};
  ::setrlimit(RLIMIT_AS, &memory);
#endif
  try {
    ReadRecording(file);
  } catch (const RecordError& e) {
    std::fputs(e.what(), stderr);
    std::exit(0);
  }
  std::exit(1);
}

// A listening-socket name at `path`, as a server leaves behind.
void BindSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// What is not a regular file is refused by what it is, before a read that
// would wait for a writer (a FIFO) or never end (a device), or where it
// cannot even be opened (a socket); a file that is not a recording is
// refused by its header, before the rest is read.
TEST_F(DamagedRecording, SpecialFilesAndForeignHeadersAreRefusedUnread) {
  const fs::path fifo = folder.path() / "fifo.vfr", huge = folder.path() / "huge.vfr";
  const fs::path socket = folder.path() / "socket.vfr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  BindSocket(socket);
  std::ofstream(huge, std::ios::binary) << "NOTAVFOOTRECORDING";
  fs::resize_file(huge, std::uintmax_t{1} << 36);  // sparse: 64 GiB that take no room
  const struct {
    fs::path File;
    const char* Said;
  } cases[] = {
      {fifo, "not a regular file but a FIFO"},
      {socket, "not a regular file but a socket"},
      {"/dev/zero", "not a regular file but a character device"},
      {folder.path(), "not a regular file but a directory"},
      {huge, "not a vfoot match recording"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(ReadInABoundedChild(c.File), ::testing::ExitedWithCode(0), "^" + c.File.string() + ": " + c.Said + "$")
        << c.File;
  }
}

TEST_F(DamagedRecording, NotARecordingOrAnotherVersionIsRefusedWithBothVersions) {
  const std::string whole = Slurp(FixtureMatch::Get().Recording());
  const auto with = [&whole](std::size_t at, uint32_t value) {
    std::string bytes = whole;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  const struct {
    std::string Bytes;
    std::string Said;
  } cases[] = {
      {"", "not a vfoot match recording"},
      {"VFOOT", "not a vfoot match recording"},
      {"arg.cfg\nRobots in team 1 (5)\n", "not a vfoot match recording"},
      {with(8, 3), "recording format version 3 is newer than this program, which reads versions 1 to 2"},
      {with(8, 0), "recording format version 0 is unknown to this program, which reads versions 1 to 2"},
      {with(12, 0x100), "damaged recording: the reserved field of its file header (bytes 12 to 15) is 256, not 0"},
      {whole.substr(0, FileHeaderBytes + 3), "unusable recording: the file ends early"},
  };
  for (const auto& c : cases) {
    Write(c.Bytes);
    try {
      ReadRecording(path);
      ADD_FAILURE() << "read: " << c.Said;
    } catch (const RecordError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": " + c.Said, 0), 0u) << e.what();
    }
  }
  // Version 1 (other hashes, no agents record) is still read.
  const Recording older = ReadRecording(std::filesystem::path(VFOOT_RECORD_DATA) / "format1.vfr");
  EXPECT_TRUE(older.Complete);
  EXPECT_FALSE(older.Faults);
}

}  // namespace
}  // namespace vfoot::record
