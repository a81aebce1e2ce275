#include "cli/runner_options.h"

#include <gtest/gtest.h>

namespace vfoot {
namespace {

TEST(RunnerOptions, ParsesEveryOption) {
  std::string error;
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
  EXPECT_FALSE(o->Ticks);
  EXPECT_FALSE(o->HandNumber);
}

TEST(RunnerOptions, RefusesBadUsage) {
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

}  // namespace
}  // namespace vfoot
