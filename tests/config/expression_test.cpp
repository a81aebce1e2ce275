/*
 * Runs EvaluateExpression over tables of texts and checks either the exact value or the exact
 * reason for refusal. Evaluate wraps each call: it gives the evaluator a private, writable copy of
 * the text, and folds the return code, the result and the reason into one Outcome. The tables
 * together fix the grammar, including binding strength, where spaces may stand, and the limits on
 * depth, operand length and magnitude. Several limits are tested from both sides, with the last
 * accepted case under Values and the first refused one under Failures.
 */
#include "config/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vfoot {
namespace {

struct Outcome {
  bool ok = false;
  double value = 0;
  std::string reason;
};

// The text is taken by value because the evaluator upper-cases its buffer in place; the caller's
// table row stays as written for the failure messages.
Outcome Evaluate(std::string text) {
  Config config;
  Outcome outcome;
  // An arbitrary start value that shows whether a failed evaluation wrote to the result: it must
  // still be 12345 afterwards.
  double result = 12345;
  const char* reason = nullptr;
  outcome.ok = EvaluateExpression(config, text.data(), result, &reason) == 1;
  if (outcome.ok) {
    outcome.value = result;
  } else {
    EXPECT_EQ(result, 12345) << "result written on failure: " << text;
    outcome.reason = reason ? reason : "(none)";
  }
  return outcome;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct ValueCase {
  std::string text;
  double expected;
};

// Equal operators group from the left: 7/2*2 is 3.5*2 = 7, and 3>2>1 is 1>1 = 0. AND and OR share
// one level, so 1 OR 1 AND 0 is (1 OR 1) AND 0 = 0. Prefixes bind tighter than arithmetic: NOT 1+1
// is 0+1 = 1 and FACTORIAL 3+1 is 6+1 = 7. A prefix needs no space before its operand, so NOTE is
// NOT E = 0.
TEST(EvaluateExpression, Values) {
  const double pi = 3.141592, e = 2.718281;
  const ValueCase cases[] = {
      {"2+3*4", 14},
      {"(2+3)*4", 20},
      {"8-2-1", 5},
      {"8/2/2", 2},
      {"7/2*2", 7},
      {"-2*3", -6},
      {"2*-3", -6},
      {"2--3", 5},
      {"--5", 5},
      {"1+1=2", 1},
      {"3>2>1", 0},
      {"2<3", 1},
      {"1<2 AND 2<3", 1},
      {"1 OR 1 AND 0", 0},
      {"0 OR 2", 1},
      {"NOT 0 AND 1", 1},
      {"NOT 1+1", 1},
      {"2*PI", 2 * pi},
      {"2*E", 2 * e},
      {"pi/2", pi / 2},
      {"COSPI", std::cos(pi)},
      {"SIN 0+1", 1},
      {"SIN 2*3", std::sin(2.0) * 3},
      {"-SIN 1", -std::sin(1.0)},
      {"SINE", std::sin(e)},
      {"NOTE", 0},
      {"FACTORIAL 3+1", 7},
      {"FACTORIAL 4.9", 24},
      {"FACTORIAL 1", 1},
      {"FACTORIAL 25", 15511210043330985984000000.0},
      {"X(2+3)*2", 10},
      {"-(2+3)*2", -10},
      {"(1) AND (0)", 0},
      {"1 AND2", 1},
      {"1 AND   2", 1},
      {"sin 0", 0},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"0.1", 0.1},
      {"0.3", 0.30000000000000004},
      {"0.7", 0.7000000000000001},
      {"12.5", 12.5},
      {"1+ 2", 3},
      {"   1", 1},
      {"SIN 0", 0},
      {"SIN 9007199254740991", std::sin(9007199254740991.0)},
      {Repeat("(", 30) + "1" + Repeat(")", 30), 1},
      {Repeat("-", 30) + "1", 1},
      {"0." + std::string(97, '0'), 0},  // 99 characters fit the operand buffer
  };
  for (const ValueCase& c : cases) {
    Outcome o = Evaluate(c.text);
    EXPECT_TRUE(o.ok) << c.text << ": " << o.reason;
    // The comparison is exact, not within a tolerance, so the last bits count: 0.3 has to give
    // 0.30000000000000004, which is a different double from the literal 0.3.
    EXPECT_EQ(o.value, c.expected) << c.text;
  }
}

// Only the buffer is checked, not the result. The byte 0xe0 lies outside ASCII and has to stay as
// it is, while the x after it changes.
TEST(EvaluateExpression, UpperCasesTheTextInPlaceOnly) {
  Config config;
  char text[] = "sin 0 and \xe0x";
  double result = 0;
  EvaluateExpression(config, text, result);
  EXPECT_STREQ(text, "SIN 0 AND \xe0X");
}

struct FailureCase {
  std::string text;
  std::string reason;
};

// A space after an operand may lead only to AND or OR, and the reason depends on what follows: "1
// + 2" reports a missing operand, "1 -2" an operand without AND or OR. The depth limit counts
// operators too, so 30 parentheses around 1 pass, but around 1+2 the plus is the 31st pending
// item. A divisor need not be zero to be refused: 1e-41 is already too close.
TEST(EvaluateExpression, Failures) {
  const std::string missing = "operand is missing", nan = "operand is not a number",
                    bad = "unexpected character after an operand", noOperator = "operand after a space without AND or OR",
                    division = "division by a number too close to zero", notFinite = "result is not finite";
  // It just fits the 99-character operand limit, so the refusals that use it come from the
  // arithmetic. Four factors give about 1e396, beyond the largest double of about 1.8e308.
  const std::string big = "9" + std::string(98, '9');  // 99 digits, about 1e99
  const FailureCase cases[] = {
      {"", missing},
      {"   ", missing},
      {"1+", missing},
      {"1+*2", missing},
      {"1<=2", missing},
      {"()", missing},
      {"SIN", missing},
      {"1 ", missing},
      {"(1 )", missing},
      {"1 + 2", missing},
      {"1 AND", missing},
      {"1.5.2", nan},
      {"1E3", nan},
      {"1,5", nan},
      {"2PI", nan},
      {"FACT 3", nan},
      {"FACT(3)", nan},
      {"X (1)", nan},
      {"2(3)", bad},
      {"(1)2", bad},
      {"(1", "'(' not closed"},
      {"1)", "')' without '('"},
      {"(1))", "')' without '('"},
      {"1/0", division},
      {"1/0." + std::string(40, '0') + "1", division},
      {"1  AND 2", noOperator},
      {"1 2", noOperator},
      {"1 -2", noOperator},
      {"1 (2)", noOperator},
      {"1 PI", noOperator},
      {"1+2 3", noOperator},
      {Repeat("(", 31) + "1" + Repeat(")", 31), "more than 30 pending operators, parentheses and prefixes"},
      {Repeat("(", 30) + "1+2" + Repeat(")", 30), "more than 30 pending operators, parentheses and prefixes"},
      {"1" + std::string(99, '0'), "operand text longer than 99 characters"},
      {"FACTORIAL 0.5", "FACTORIAL of an operand below 1"},
      {"FACTORIAL -3", "FACTORIAL of an operand below 1"},
      {"FACTORIAL 171", notFinite},
      {"FACTORIAL " + big, notFinite},
      {big + "*" + big + "*" + big + "*" + big, notFinite},
      {"SIN 9007199254740992", "SIN or COS of an argument of magnitude 2^53 or more"},
      {"COS -9007199254740992", "SIN or COS of an argument of magnitude 2^53 or more"},
  };
  for (const FailureCase& c : cases) {
    Outcome o = Evaluate(c.text);
    EXPECT_FALSE(o.ok) << c.text;
    EXPECT_EQ(o.reason, c.reason) << c.text;
  }
}

TEST(EvaluateExpression, FactorialOf170IsFinite) {
  Outcome o = Evaluate("FACTORIAL 170");
  ASSERT_TRUE(o.ok);
  // A tolerance of a few last-place units is allowed here, since a product of this many factors
  // gathers rounding errors. 170 is the largest whole number whose factorial fits a double; 171 is
  // among the failures.
  EXPECT_DOUBLE_EQ(o.value, 7.257415615307994e306);
}

}  // namespace
}  // namespace vfoot
