// The match page: the packed frames keep what the view draws, and the page
// is one self-contained file, or none when it cannot be made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "played_match.h"
#include "run_program.h"
#include "tests/support/scratch_folder.h"
#include "web/frame_packing.h"
#include "web/match_page.h"

namespace vfoot::web {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;

// A two-body match (ball and one robot) whose frames a test fills.
MatchFrames TwoBodies(const std::vector<BodyFrame>& robotFrames) {
  MatchFrames f;
  f.HalfLength = 350;
  f.Width = 400;
  f.HalfSpan = 350;
  f.Height = 400;
  f.PixelRadius = {4, 6};
  for (const BodyFrame& robot : robotFrames) {
    f.Bodies.push_back({0, 200, 0, {'B', 'a', 'l', 'l', ' '}});
    f.Bodies.push_back(robot);
    f.Clock.push_back({});
  }
  return f;
}

// Column `c` (0 x, 1 y, 2 heading) of body `i`, decoded as the page does.
std::vector<int32_t> Column(const std::vector<unsigned char>& packed, const MatchFrames& f, int c, int i) {
  std::vector<int32_t> values;
  uint16_t acc = 0;
  for (int64_t t = 0; t < f.Frames(); ++t) {
    if (t % KeyframeSpacing == 0) acc = 0;
    uint16_t d;
    std::memcpy(&d, packed.data() + 2 * ((c * f.BodyCount() + i) * f.Frames() + t), 2);
    acc = static_cast<uint16_t>(acc + d);
    values.push_back(c == 2 ? int32_t{acc} : int32_t{static_cast<int16_t>(acc)});
  }
  return values;
}

TEST(FramePacking, PositionsLandOnTheWindowsPixelsAndHeadingsStayClose) {
  // Values just either side of pixel edges, both signs, and jumps across the
  // field that wrap the 16-bit differences.
  const std::vector<BodyFrame> robot = {
      {10.9999999, 5.0000001, 0.0001, {}}, {-0.0000001, 399.9999999, 6.2831853, {}},
      {-349.5, 0.0000001, 3.14159265, {}}, {349.99, 1e-12, 1.5707963, {}},
      {-12.0078125, 200.0078125, 4.71238898, {}}, {0.5, 123.456, 6.283185307179586, {}},
  };
  const MatchFrames f = TwoBodies(robot);
  const int32_t bits = PositionBits(f);
  EXPECT_EQ(bits, 6);  // 351 units fit 16 bits in steps of 1/64, not 1/128
  std::vector<unsigned char> packed;
  PackFrames(f, bits, packed);
  const auto xs = Column(packed, f, 0, 1), ys = Column(packed, f, 1, 1), hs = Column(packed, f, 2, 1);
  const double unit = std::ldexp(1.0, -bits);
  for (std::size_t t = 0; t < robot.size(); ++t) {
    SCOPED_TRACE(t);
    const double x = xs[t] * unit, y = ys[t] * unit;
    EXPECT_LE(std::abs(x - robot[t].X), unit);
    EXPECT_LE(std::abs(y - robot[t].Y), unit);
    EXPECT_EQ(std::trunc(f.HalfSpan + x), std::trunc(f.HalfSpan + robot[t].X));
    EXPECT_EQ(std::trunc(f.Height - y), std::trunc(f.Height - robot[t].Y));
    const double turn = std::remainder(hs[t] * 2 * M_PI / 65536 - robot[t].Heading, 2 * M_PI);
    EXPECT_LE(std::abs(turn), M_PI / 65536 + 1e-12);
  }
}

TEST(FramePacking, CoarserStepsForFarBodiesAndOnlyChangesOfLabelsAndCaptions) {
  MatchFrames far = TwoBodies({{20000, 5, 0, {}}});
  EXPECT_EQ(PositionBits(far), 0);

  MatchFrames f = TwoBodies({{0, 0, 0, {'a'}}, {0, 0, 0, {'a'}}, {0, 0, 0, {'b'}}});
  f.Clock[2].Seconds = 1;
  std::vector<unsigned char> packed;
  PackFrames(f, 0, packed);
  const std::size_t at = 3 * 2 * 2 * 3;
  uint32_t labels, captions;
  std::memcpy(&labels, packed.data() + at, 4);
  EXPECT_EQ(labels, 3u);  // both bodies at frame 0, the robot at frame 2
  std::memcpy(&captions, packed.data() + at + 4 + 10 * labels, 4);
  EXPECT_EQ(captions, 2u);
  EXPECT_EQ(packed.size(), at + 4 + 10 * labels + 4 + 18 * captions);
}

struct BitmapFolder {
  BitmapFolder() { fs::copy(fs::path(VFOOT_MATCH_DIR) / "BMP", dir); }
  testing::ScratchFolder scratch;
  const fs::path& dir = scratch.path();
};

// A bitmap is refused, by its full path, for what the window's pictures
// refuse too: a file that is not there, not a regular one (a FIFO would
// keep the page waiting, a device would never end), not a BMP picture, or
// larger than any bitmap.
TEST(MatchPage, RefusesWhatItCannotDrawAndWritesNothing) {
  BitmapFolder bmp;
  const std::string field = Slurp(bmp.dir / "field.bmp");
  struct Case {
    const char* what;
    std::vector<int32_t> radii;
    const char* replaced;  // the bitmap moved away for the case
    std::function<void(const fs::path&)> instead;  // what stands in its place
    std::string message;
  };
  const auto write = [](std::string bytes) { return [bytes](const fs::path& p) { std::ofstream(p, std::ios::binary) << bytes; }; };
  const std::string fieldPath = (bmp.dir / "field.bmp").string();
  const Case cases[] = {
      {"ball too big", {5, 6}, nullptr, nullptr, "ball's pixel radius is 5"},
      {"robot too small", {4, 3}, nullptr, nullptr, "robot 1's pixel radius is 3"},
      {"no field bitmap", {4, 6}, "field.bmp", nullptr, fieldPath + ": No such file or directory"},
      {"no sprite", {4, 6}, "R6Blue.bmp", nullptr, "R6Blue.bmp: No such file or directory"},
      {"a FIFO", {4, 6}, "field.bmp", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       fieldPath + ": not a regular file but a FIFO"},
      {"a link to a device", {4, 6}, "field.bmp", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       fieldPath + ": not a regular file but a character device"},
      {"a folder", {4, 6}, "field.bmp", [](const fs::path& p) { fs::create_directory(p); },
       fieldPath + ": not a regular file but a directory"},
      {"no BMP", {4, 6}, "field.bmp", write(std::string(5000, 'Z')), fieldPath + ": it is not a BMP picture"},
      {"cut short", {4, 6}, "field.bmp", write(field.substr(0, field.size() / 2)), fieldPath + ": its pixels are cut short"},
      // Sparse, 64 GiB that take no room: refused after what no bitmap has, not read to the end.
      {"huge", {4, 6}, "field.bmp", [](const fs::path& p) { std::ofstream(p).close(); fs::resize_file(p, std::uintmax_t{1} << 36); },
       fieldPath + ": larger than any bitmap of a match (64 MiB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MatchFrames f = TwoBodies({{0, 0, 0, {}}});
    f.PixelRadius = c.radii;
    if (c.replaced) fs::rename(bmp.dir / c.replaced, bmp.dir / "moved");
    if (c.instead) c.instead(bmp.dir / c.replaced);
    std::ostringstream out;
    try {
      WriteMatchPage(f, bmp.dir, out, lang::Texts());
      ADD_FAILURE() << "no error";
    } catch (const PageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(out.str().empty());
    if (c.replaced) {
      fs::remove_all(bmp.dir / c.replaced);
      fs::rename(bmp.dir / "moved", bmp.dir / c.replaced);
    }
  }
}

// The page speaks the language asked for, in its own words and in those its
// script puts together; English leaves no Russian behind.
TEST(MatchPage, WordsInTheLanguageAsked) {
  BitmapFolder bmp;
  MatchFrames f = TwoBodies({{0, 0, 0, {}}});
  f.PixelRadius = {4, 6};
  const struct {
    const char* Language;
    std::vector<std::string> Says;
  } cases[] = {
      {"ru", {"<html lang=\"ru\">", "Для просмотра матча нужен JavaScript", "\"tickOf\":\"тик %1 из %2\"",
              ">Турнирная таблица</a>"}},
      {"en", {"<html lang=\"en\">", "This match viewer needs JavaScript", "\"tickOf\":\"tick %1 of %2\"",
              ">Tournament standings</a>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    std::ostringstream out;
    WriteMatchPage(f, bmp.dir, out, lang::Texts(c.Language), "../report.html");
    const std::string page = out.str();
    for (const std::string& part : c.Says) EXPECT_NE(page.find(part), std::string::npos) << part;
    if (std::string(c.Language) == "en") {
      // Cyrillic letters are two bytes, the first 0xd0 or 0xd1.
      EXPECT_EQ(page.find_first_of("\xd0\xd1"), std::string::npos);
    }
  }
}

TEST(MatchPage, TheDefaultMatchIsOneSmallSelfContainedFile) {
  MatchFrames frames = testing::PlayFrames(VFOOT_MATCH_DIR, 7);
  ASSERT_EQ(frames.Frames(), 48003);
  // Names that would end or confuse the script element holding them.
  frames.TeamNames = {"</script>", "<!--<script>"};
  std::ostringstream out;
  WriteMatchPage(frames, fs::path(VFOOT_MATCH_DIR) / "BMP", out, lang::Texts());
  const std::string page = out.str();
  EXPECT_LE(page.size(), 10u << 20);
  EXPECT_NE(page.find("<noscript>"), std::string::npos);
  std::size_t closings = 0;
  for (std::size_t at = 0; (at = page.find("</script>", at)) != std::string::npos; ++at) ++closings;
  EXPECT_EQ(closings, 5u);  // the texts, the header, the frames, the bitmaps, the script
  EXPECT_EQ(page.find("<!--"), std::string::npos);
  // Nothing the browser would fetch: no external script, style, image or
  // font (the empty icon is inline, so that no favicon is asked for).
  EXPECT_FALSE(std::regex_search(page, std::regex(R"((src|href)\s*=\s*"(?!data:)|url\(|@import|https?:)", std::regex::icase)));
  EXPECT_NE(page.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos);
  std::printf("default match page: %zu bytes\n", page.size());
}

}  // namespace
}  // namespace vfoot::web
