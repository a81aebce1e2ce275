// A recording of format version 1 (written before the version-2 digests:
// FNV-1a checksums and digests, the parameters in every full state) is read,
// checked and played on from as it always was; what is played on from it is
// recorded in this program's version.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../cli/run_program.h"
#include "record/format.h"
#include "record/replay.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;

// 230 ticks of the default match, seed 3, played in-process by the example
// team on both sides.
const fs::path Format1 = fs::path(VFOOT_RECORD_DATA) / "format1.vfr";

TEST(OlderFormat, IsReadCheckedAndPlayedOnFrom) {
  record::Replay replay(Format1);
  EXPECT_EQ(replay.Data().Version, 1u);
  EXPECT_EQ(replay.Data().Seed, 3);
  EXPECT_EQ(replay.LastVerifiedTick(), 230);
  EXPECT_EQ(replay.Notice(), "");
  const record::VerifyResult check = replay.Verify();
  EXPECT_TRUE(check.Identical) << check.Message;

  const testing::ScratchFolder scratch;
  const fs::path again = scratch.path() / "again.vfr";
  const testing::ProgramResult on = testing::RunProgram(
      VFOOT_MATCH_DIR, std::string(VFOOT_RUNNER) + " --in-process --from " + Format1.string() +
                           " --at 120 --ticks 110 --record " + again.string());
  ASSERT_EQ(on.status, 0) << on.err;
  record::Replay played(again);
  EXPECT_EQ(played.Data().Version, record::FormatVersion);
  const record::VerifyResult whole = played.Verify();
  EXPECT_TRUE(whole.Identical) << whole.Message;
  EXPECT_EQ(whole.TicksChecked, 230);
  // The same match, tick for tick.
  for (const int64_t t : {0, 119, 120, 121, 230}) EXPECT_TRUE(played.Seek(t) == replay.Seek(t)) << t;
}

}  // namespace
}  // namespace vfoot
