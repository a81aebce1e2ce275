// Pictures of a recording: the same pixels as the runner draws for the same
// tick, and videos of the frames asked for.
#include <gtest/gtest.h>

#include <regex>

#include "fixture_match.h"

namespace vfoot {
namespace {

using vfoot::testing::FixtureMatch;
using vfoot::testing::InFixture;
using vfoot::testing::ProgramResult;
using vfoot::testing::RunProgram;
using vfoot::testing::Slurp;


// Both programs run in the fixture's folder, so they draw with the same bitmaps, and the runner
// repeats the fixture's match with its seed. The tick in each file name keeps one round of the
// loop from comparing another round's picture.
TEST(ReplayPictures, APictureAtTickTEqualsTheRunnersAfterTTicks) {
  // Tick 0 is the kickoff itself. The other two lie between keyframes, which stand 100 ticks
  // apart: the picture at 137 needs the keyframe of tick 100 and 37 ticks played on from it.
  for (const int64_t tick : {0, 137, 1241}) {
    const std::string t = std::to_string(tick);
    const ProgramResult run =
        InFixture(std::string(VFOOT_RUNNER) + " --in-process --seed " + std::to_string(vfoot::testing::FixtureSeed) + " --ticks " + t + " --png run" + t + ".png");
    ASSERT_EQ(run.status, 0) << run.err;
    const ProgramResult replay = InFixture(std::string(VFOOT_REPLAY) + " fixture.vfr --png-at " + t + " replay" + t + ".png");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    const std::string a = Slurp(FixtureMatch::Get().Dir() / ("run" + t + ".png"));
    // Two empty files would compare equal, so the size is checked before the bytes.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == Slurp(FixtureMatch::Get().Dir() / ("replay" + t + ".png"))) << "tick " << t;
  }
}

// At speed 1 a second of video holds 20 ticks. Ticks 100 to 199 at 10 frames a second take 2 ticks
// a frame, so 100, 102 up to 198 give 50 frames; speed 2 takes 4 ticks a frame, so 0, 4 up to 100
// give 26.
TEST(ReplayPictures, AVideoHasOneFrameForEachStepOfItsSpeed) {
  const struct {
    const char* Args;
    const char* File;
    const char* Probed;  // frames, width, height
  } cases[] = {
      {"--from 100 --to 199 --fps 10", "a.mp4", "50,700,400"},
      {"--to 100 --speed 2 --fps 10", "b.gif", "26,700,400"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = InFixture(std::string(VFOOT_REPLAY) + " fixture.vfr --video " + c.File + " " + c.Args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no progress bar off a terminal";
    const ProgramResult probe = InFixture(
        std::string("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                    "stream=nb_read_frames,width,height -of csv=p=0 ") + c.File);
    ASSERT_EQ(probe.status, 0) << probe.err;
    // ffprobe lists width and height first.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(probe.out, m, std::regex(R"((\d+),(\d+),(\d+))"))) << probe.out;
    // The groups are put back into the order of the table: "700,400,50" from ffprobe becomes
    // "50,700,400".
    EXPECT_EQ(m[3].str() + "," + m[1].str() + "," + m[2].str(), c.Probed) << c.File;
  }
}

TEST(ReplayPictures, WhatCannotBeDrawnOrWrittenIsReportedWithItsReason) {
  const struct {
    const char* Args;
    std::string Said;
  } cases[] = {
      {"--png-at 5 x.png --dir nowhere", "vfoot-replay: cannot draw the field: Cannot load bitmap " +
                                             (FixtureMatch::Get().Dir() / "nowhere/BMP/").string()},
      {"--png-at 5 /nonexistent-folder/x.png",
       "vfoot-replay: cannot write the picture /nonexistent-folder/x.png: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = InFixture(std::string(VFOOT_REPLAY) + " fixture.vfr " + c.Args);
    EXPECT_EQ(r.status, 1) << c.Args;
    // A search from the end that may start no later than position 0 matches only at the front, so
    // this is a prefix test; the bitmap message goes on with a file name that the table leaves
    // out.
    EXPECT_EQ(r.err.rfind(c.Said, 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace vfoot
