// Numeric options: decimal whole numbers within their range, finite positive
// numbers, and refusals that say what is wanted.
#include "options/number_checks.h"

#include <gtest/gtest.h>

#include "options/command_line.h"

namespace vfoot::options {
namespace {

// Whole stays 0 when the text is refused, so it means something only together with Ok.
struct Parsed {
  bool Ok;
  int64_t Whole = 0;
  std::string Error;
};

Parsed ParseWhole(const std::string& text) {
  CLI::App app;
  int64_t value = 0;
  // Unlike check, transform lets the validator rewrite the text before CLI11 converts it to a
  // number.
  app.add_option("--n", value)->transform(WholeNumber(0, 240));
  Parsed p{};
  p.Ok = ParseQuietly(app, {"--n", text}, p.Error);
  p.Whole = value;
  return p;
}

TEST(WholeNumber, ReadsDecimalWithinTheRange) {
  // Read as octal, "010" would give 8. The values 0 and 240 are the two ends of the range, both
  // included.
  const std::vector<std::pair<std::string, int64_t>> cases = {{"10", 10}, {"010", 10}, {"+7", 7}, {"0", 0}, {"240", 240}};
  for (const auto& [text, expected] : cases) {
    const Parsed p = ParseWhole(text);
    EXPECT_TRUE(p.Ok) << text << ": " << p.Error;
    EXPECT_EQ(p.Whole, expected) << text;
  }
}

TEST(WholeNumber, RefusesOtherTextSayingWhatIsWanted) {
  // As hexadecimal and binary, 0x10 and 0b11 would be 16 and 3, inside the range, so it is their
  // form that is refused. 241 and -1 lie just past the ends, and the last number does not fit
  // int64_t.
  for (const std::string text : {"", "-", "1.5", "abc", "0x10", "0b11", "241", "-1", "99999999999999999999"}) {
    const Parsed p = ParseWhole(text);
    EXPECT_FALSE(p.Ok) << text;
    EXPECT_NE(p.Error.find("must be a whole number from 0 to 240"), std::string::npos) << text << ": " << p.Error;
  }
}

TEST(PositiveNumber, TakesFiniteNumbersAboveZeroOnly) {
  // "nan" and "inf" are valid spellings of a double, so converting the text is not enough to
  // refuse them.
  const std::vector<std::pair<std::string, bool>> cases = {{"1.5", true}, {"1e-3", true}, {"600", true},
                                                           {"0", false},  {"-1", false},  {"nan", false},
                                                           {"inf", false}, {"", false},   {"2s", false}};
  for (const auto& [text, ok] : cases) {
    CLI::App app;
    double value = 0;
    app.add_option("--x", value)->check(PositiveNumber());
    std::string error;
    EXPECT_EQ(ParseQuietly(app, {"--x", text}, error), ok) << text;
    if (!ok) {
      EXPECT_NE(error.find("must be a number above 0"), std::string::npos) << text << ": " << error;
    }
  }
}

}  // namespace
}  // namespace vfoot::options
