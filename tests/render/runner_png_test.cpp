// vfoot-match --png draws in its own process with the field drawing, to the
// pixel what it drew before the drawing had a layer of its own (a second
// program then drew it from a scratch recording).
#include <gtest/gtest.h>

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/state_hash.h"
#include "tests/cli/run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::rendertest {
namespace {

using testing::ProgramResult;
using testing::RunProgram;

// FNV-1a over the picture's pixels, row by row as 32-bit RGB.
std::string PixelHash(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  uint64_t hash = HashStart;
  for (int y = 0; y < rgb.height(); ++y) {
    hash = HashBytes(hash, rgb.constScanLine(y), static_cast<std::size_t>(rgb.width()) * 4);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The default match at these ticks, as the runner drew it before.
TEST(RunnerPicture, DrawsThePixelsItAlwaysDrew) {
  const struct {
    const char* Args;
    const char* Hash;
  } cases[] = {
      {"--seed 7 --ticks 300", "4ee98c44e96063ba"},
      {"--seed 1 --ticks 2000", "e1327efd1c44109b"},
      {"--seed -5 --ticks 0", "52aad6c7f36ecaf5"},
  };
  const testing::ScratchFolder out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args);
    const std::string png = (out.path() / "field.png").string();
    // TMPDIR a file: no scratch file or folder is made.
    const ProgramResult r = RunProgram(VFOOT_MATCH_DIR, std::string("TMPDIR=") + VFOOT_RUNNER + " " + VFOOT_RUNNER +
                                                            " --in-process " + c.Args + " --png " + png);
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage picture(QString::fromStdString(png));
    ASSERT_EQ(picture.size(), QSize(700, 400));
    EXPECT_EQ(PixelHash(picture), c.Hash);
  }
}

}  // namespace
}  // namespace vfoot::rendertest
