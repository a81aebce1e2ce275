#include "sim/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/records.h"

namespace vfoot {
namespace {

struct HelperCase {
  const char* what;
  double got;
  double want;
};

// Exact values: each helper is a fixed sequence of double operations.
TEST(GeometryHelpers, DocumentedValues) {
  const HelperCase cases[] = {
      {"Heading(0, 0)", Heading(0, 0), HalfPi},
      {"Heading(-0.0, 0)", Heading(-0.0, 0), HalfPi},
      {"Heading(0, -3)", Heading(0, -3), -HalfPi},
      {"fold Heading(0, -3)", NormalizeAngle(Heading(0, -3)), -HalfPi + TwoPi},
      {"Heading(-2, 0)", Heading(-2, 0), Pi},
      {"Heading(1.25, 2000)", Heading(1.25, RestMarker), 1.25},
      {"Heading(-7, 2000) unfolded", Heading(-7, RestMarker), -7},
      {"Heading(3, 4)", Heading(3, 4), std::atan(4.0 / 3.0)},
      {"Heading(-1, -1)", Heading(-1, -1), std::atan(1.0) + Pi},
      {"NormalizeAngle(0)", NormalizeAngle(0), TwoPi},
      {"NormalizeAngle(2pi)", NormalizeAngle(TwoPi), TwoPi},
      {"NormalizeAngle(-0.5)", NormalizeAngle(-0.5), TwoPi - 0.5},
      {"NormalizeAngle(7)", NormalizeAngle(7), 7 - TwoPi},
      {"NormalizeAngle(-2pi)", NormalizeAngle(-TwoPi), TwoPi},
      {"NormalizeAngle(-13)", NormalizeAngle(-13), (-13 + 2 * TwoPi) + TwoPi},
      {"Speed(3, 4)", Speed(3, 4), 5},
      {"Speed(-3, -4)", Speed(-3, -4), 5},
      {"Speed(9, 2000)", Speed(9, RestMarker), 0},
      {"ProjectX(0, 2)", ProjectX(0, 2), 2},
      {"ProjectY(1, 3)", ProjectY(1, 3), std::sin(1.0) * 3},
      {"MaxOf(1, 2)", MaxOf(1, 2), 2},
      {"MaxOf(2, 1)", MaxOf(2, 1), 2},
  };
  for (const HelperCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  EXPECT_NEAR(NormalizeAngle(Heading(0, -3)), 4.71238898037, 1e-12);
  // The rounded pi constants, not the full double ones.
  EXPECT_EQ(Pi, 3.14159265358);
  EXPECT_EQ(TwoPi, 6.28318530716);
}

TEST(GeometryHelpers, MaxOfReturnsTheFirstArgumentOnATie) {
  EXPECT_FALSE(std::signbit(MaxOf(0.0, -0.0)));
  EXPECT_TRUE(std::signbit(MaxOf(-0.0, 0.0)));
}

// The turn count truncates like cvttsd2si: a quotient beyond 32 bits (or NaN)
// gives INT32_MIN turns, with no undefined conversion (checked under UBSan).
TEST(GeometryHelpers, NormalizeAngleOutsideThirtyTwoBitTurns) {
  const double turnLimit = 2147483648.0 * TwoPi;  // quotient exactly 2^31
  const double minTurns = -2147483648.0;
  EXPECT_EQ(NormalizeAngle(turnLimit), turnLimit - minTurns * TwoPi);
  // Just inside the range the count is exact and the angle folds normally.
  const double inside = 2147483647.0 * TwoPi + 1.0;
  EXPECT_EQ(NormalizeAngle(inside), inside - 2147483647.0 * TwoPi);
  // -2^31 turns still fit.
  EXPECT_EQ(NormalizeAngle(-turnLimit), TwoPi);

  EXPECT_EQ(NormalizeAngle(1e300), 1e300);
  EXPECT_EQ(NormalizeAngle(-1e300), -1e300);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(NormalizeAngle(inf), inf);
  EXPECT_TRUE(std::isnan(NormalizeAngle(std::nan(""))));
}

// The squares may only settle a comparison the root would settle the same
// way: never at or just above the boundary, never for values that lose
// precision when squared, never for NaN.
TEST(GeometryHelpers, SurelyBeyondNeverDisagreesWithTheRoot) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double squared, reach;
    bool surely;
  } const cases[] = {
      {400.0, 20.0, false},          {std::nextafter(400.0, inf), 20.0, false},
      {401.0, 20.0, true},           {1e6, 20.0, true},
      {1.0, 1e-120, false},          {inf, 1e120, false},
      {nan, 20.0, false},            {1e6, nan, false},
      {1e6, -20.0, false},           {inf, 20.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.squared << " vs " << c.reach);
    EXPECT_EQ(SurelyBeyond(c.squared, c.reach), c.surely);
  }
  // Across the boundary, in steps of a few units in the last place and of
  // the margin: whenever the squares say beyond, so does the root.
  for (double reach : {0.5, 9.0, 29.0, 37.5, 1234.5678, 1e90}) {
    for (double factor = 0.999995; factor < 1.000005; factor += 1e-8) {
      const double squared = reach * reach * factor;
      if (SurelyBeyond(squared, reach)) {
        ASSERT_GT(std::sqrt(squared), reach) << reach << " " << factor;
      }
    }
  }
}

}  // namespace
}  // namespace vfoot
