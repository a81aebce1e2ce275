/*
 * Feeds argument lists to ParseRunnerOptions and checks both outcomes: the options it fills in, or
 * an empty result with the reason left in error. Accepted lists show how values are read and what
 * holds when an option is absent. The tables of refused lists use a new error string for each
 * case, so a message cannot be carried over from the one before.
 */
#include "cli/runner_options.h"

#include <gtest/gtest.h>

namespace vfoot {
namespace {

TEST(RunnerOptions, ParsesEveryOption) {
  std::string error;
  // The values -7 and -12.5,200 start with a dash but follow an option that takes a value, so they
  // must not be taken for options themselves.
  auto o = ParseRunnerOptions({"some/dir", "--ticks", "100", "--seed", "-7", "--json", "--hand", "3",
                               "--target", "-12.5,200"},
                              error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->Dir, "some/dir");
  EXPECT_EQ(*o->Ticks, 100);
  EXPECT_EQ(*o->Seed, -7);
  EXPECT_TRUE(o->Json);
  EXPECT_EQ(*o->HandNumber, 3);
  EXPECT_EQ(*o->TargetX, -12.5);
  EXPECT_EQ(*o->TargetY, 200);
}

TEST(RunnerOptions, DefaultsToTheWorkingDirectory) {
  std::string error;
  auto o = ParseRunnerOptions({}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Dir, ".");
  // Ticks stays unset instead of becoming 0, since 0 is a number of ticks one may ask for.
  EXPECT_FALSE(o->Ticks);
  EXPECT_FALSE(o->HandNumber);
}

TEST(RunnerOptions, RefusesBadUsage) {
  // Besides missing and malformed values, this covers options that need each other (--hand and
  // --target), a seed too large for 32 bits, and two choices of match folder at once.
  const std::vector<std::vector<std::string>> cases = {
      {"--ticks"},          {"--ticks", "-1"},         {"--ticks", "12x"},
      {"--seed", "99999999999"}, {"--hand", "2"},      {"--target", "1,2"},
      {"--target", "1;2", "--hand", "1"}, {"--bogus"}, {"a", "b"},
      {"a", "--default-match"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(ParseRunnerOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// Numbers are decimal whatever they look like; a leading zero is no octal.
TEST(RunnerOptions, ReadsNumbersAsDecimal) {
  std::string error;
  // Read as octal, 010 would give 8, and 016 would give 14, which is below the least memory
  // allowed. The values 3600000, 016 and 0 also sit exactly on the ends of their ranges, which are
  // included.
  auto o = ParseRunnerOptions({"--seed", "010", "--ticks", "010", "--hand", "03", "--target", "0,0",
                               "--call-limit", "3600000", "--team-cpu", "0.5", "--team-memory", "016",
                               "--sandbox-spin", "0"},
                              error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(*o->Seed, 10);
  EXPECT_EQ(*o->Ticks, 10);
  EXPECT_EQ(*o->HandNumber, 3);
  EXPECT_EQ(o->CallLimitMilliseconds, 3600000);
  EXPECT_EQ(o->TeamCpuSeconds, 0.5);
  EXPECT_EQ(o->TeamMemoryMegabytes, 16);
  // The lowest 32-bit number: its digits alone, 2147483648, are one too many for a positive seed,
  // so the sign has to count when the range is checked.
  ASSERT_TRUE(ParseRunnerOptions({"--seed", "-2147483648"}, error)) << error;
}

TEST(RunnerOptions, RefusalsSayWhatIsWanted) {
  struct Case {
    std::vector<std::string> args;
    const char* wanted;
  };
  // Several values lie just past a limit, such as 2147483648 and 3600001. 18446744073709551616 is
  // 2 to the 64th, which would wrap to 0 in 64 bits and pass as a valid count. 0x40 would be 64
  // and in range, so it is refused for its spelling. nan compares false with everything, so a
  // plain test for 0 or less would let it through.
  const Case cases[] = {
      {{"--seed", "0x10"}, "must be a whole number from -2147483648 to 2147483647"},
      {{"--seed", "08x"}, "must be a whole number from -2147483648 to 2147483647"},
      {{"--seed", ""}, "must be a whole number"},  // not a seed from the clock
      {{"--seed", "2147483648"}, "must be a whole number"},
      {{"--ticks", "abc"}, "must be a whole number of 0 or more"},
      {{"--ticks", "18446744073709551616"}, "must be a whole number of 0 or more"},
      {{"--hand", "1e1", "--target", "0,0"}, "must be a whole number"},
      {{"--call-limit", "3600001"}, "must be a whole number from 1 to 3600000"},
      {{"--team-cpu", "nan"}, "must be a number above 0"},
      {{"--team-cpu", "0"}, "must be a number above 0"},
      {{"--team-memory", "0x40"}, "must be a whole number from 16 to 1048576"},
      {{"--sandbox-spin", "1e3"}, "must be a whole number from 0 to 1000000"},
      {{"--team1", ""}, "needs an agent file, not an empty name"},
      {{"--team2", ""}, "needs an agent file, not an empty name"},
      {{""}, "needs a match folder, not an empty name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseRunnerOptions(c.args, error)) << c.args[0];
    // Only part of the message is compared, so its wording around that part may change.
    EXPECT_NE(error.find(c.wanted), std::string::npos) << c.args[0] << ": " << error;
  }
}

}  // namespace
}  // namespace vfoot
