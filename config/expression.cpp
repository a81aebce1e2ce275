// Operator-precedence evaluation while scanning: pending operators and their
// left operands live on the two stacks of the Config, one current value is
// carried along, no tree is built.
#include "config/expression.h"

#include <cmath>
#include <cstring>

namespace vfoot {
namespace {

enum Code : int32_t {
  OpenParen = 1,
  Add = 2,
  Subtract = 3,
  Multiply = 4,
  Divide = 5,
  Greater = 6,
  Less = 7,
  Equal = 8,
  And = 9,
  Or = 10,
  Not = 11,
  Sine = 12,
  Cosine = 13,
  FactorialOf = 14,
  Identity = 16,  // "X("
  Negate = 17,    // unary minus
};

constexpr double Pi = 3.141592;
constexpr double EulerE = 2.718281;
constexpr double DivisionGuard = 1e-40;
// sin and cos lose every digit of precision from here on.
constexpr double TrigLimit = 9007199254740992.0;  // 2^53
constexpr int OperandCapacity = 99;

// Failure reasons (static texts handed back to the caller).
constexpr const char* OperandMissing = "operand is missing";
constexpr const char* NotANumber = "operand is not a number";
constexpr const char* OperandTooLong = "operand text longer than 99 characters";
constexpr const char* StackFull = "more than 30 pending operators, parentheses and prefixes";
constexpr const char* UnopenedParen = "')' without '('";
constexpr const char* UnclosedParen = "'(' not closed";
constexpr const char* BadCharacter = "unexpected character after an operand";
constexpr const char* MissingOperator = "operand after a space without AND or OR";
constexpr const char* DivisionByZero = "division by a number too close to zero";
constexpr const char* FactorialBelowOne = "FACTORIAL of an operand below 1";
constexpr const char* TrigTooLarge = "SIN or COS of an argument of magnitude 2^53 or more";
constexpr const char* NotFinite = "result is not finite";

struct Evaluation {
  Config& config;
  char operand[OperandCapacity + 1];
  double value = 0;
  const char* reason = nullptr;

  bool Fail(const char* why) {
    reason = why;
    return false;
  }

  bool Push(int32_t code, double left) {
    if (config.Depth >= EvaluatorStackSize) return Fail(StackFull);
    config.OpStack[config.Depth] = code;
    config.ValueStack[config.Depth] = left;
    ++config.Depth;
    return true;
  }
};

bool StartsWith(const char* text, const char* word) { return std::strncmp(text, word, std::strlen(word)) == 0; }

bool EndsOperandText(char c) { return c == '\0' || std::strchr(" ()*+-/<=>", c) != nullptr; }

// Where an operand is due, these mean it is missing ("(" and "-" are prefixes).
bool CannotStartOperand(char c) { return c == '\0' || std::strchr(")*+/<=>", c) != nullptr; }

// The code of a one-character binary operator after an operand, else 0.
int32_t BinaryOperatorCode(char c) {
  switch (c) {
    case '+': return Add;
    case '-': return Subtract;
    case '*': return Multiply;
    case '/': return Divide;
    case '>': return Greater;
    case '<': return Less;
    case '=': return Equal;
    default: return 0;
  }
}

int OperatorPriority(int32_t code) {
  switch (code) {
    case OpenParen: return -100;
    case Add:
    case Subtract: return 3;
    case Multiply:
    case Divide: return 4;
    case Greater:
    case Less:
    case Equal: return 2;
    case And:
    case Or: return 0;
    default: return 5;  // prefix functions and the unary minus
  }
}

const char* SkipSpaces(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// What may stand before an operand: the word, its code, and how many
// characters it takes ("X(" takes only the "X"; its "(" comes next).
struct Prefix {
  const char* word;
  int32_t code;
  int length;
};
constexpr Prefix Prefixes[] = {
    {"(", OpenParen, 1}, {"-", Negate, 1},          {"NOT", Not, 3}, {"SIN", Sine, 3},
    {"COS", Cosine, 3},  {"FACTORIAL", FactorialOf, 9}, {"X(", Identity, 1},
};

const Prefix* PrefixAt(const char* p) {
  for (const Prefix& prefix : Prefixes) {
    if (StartsWith(p, prefix.word)) return &prefix;
  }
  return nullptr;
}

// Pushes the "(", prefix and unary-minus entries at `text`, copies the
// operand text after them into the buffer and sets `consumed` to the
// characters taken up to the end of the operand text.
bool ScanOperand(Evaluation& e, const char* text, int& consumed) {
  const char* p = SkipSpaces(text);
  while (const Prefix* prefix = PrefixAt(p)) {
    if (!e.Push(prefix->code, 0)) return false;
    p = SkipSpaces(p + prefix->length);
  }
  if (CannotStartOperand(*p)) return e.Fail(OperandMissing);

  int length = 0;
  while (!EndsOperandText(p[length])) {
    if (length == OperandCapacity) return e.Fail(OperandTooLong);
    e.operand[length] = p[length];
    ++length;
  }
  e.operand[length] = '\0';
  consumed = static_cast<int>(p + length - text);
  return true;
}

// Digits with at most one point, or PI, or E. Every step is done in extended
// precision and rounded to double, so 0.3 reads as 0.30000000000000004.
bool ParseNumber(const char* text, double& result) {
  if (std::strcmp(text, "PI") == 0 || std::strcmp(text, "E") == 0) {
    result = text[0] == 'P' ? Pi : EulerE;
    return true;
  }
  double v = 0;
  double f = 0.1;
  bool fraction = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '.' && !fraction) {
      fraction = true;
    } else if (*p >= '0' && *p <= '9') {
      const int d = *p - '0';
      if (!fraction) {
        v = static_cast<double>(static_cast<long double>(v) * 10.0L + d);
      } else {
        v = static_cast<double>(static_cast<long double>(v) + static_cast<long double>(d) * f);
        f = static_cast<double>(static_cast<long double>(f) * 0.1L);
      }
    } else {
      return false;
    }
  }
  result = v;
  return true;
}

// n! for a whole n >= 1, formed in extended precision and rounded once.
double Factorial(int32_t n) {
  long double product = 1;
  for (int32_t k = 2; k <= n; ++k) product *= k;
  return static_cast<double>(product);
}

bool ApplyOperator(Evaluation& e, int32_t code, double a) {
  const double b = e.value;
  double r = 0;
  switch (code) {
    case Add: r = a + b; break;
    case Subtract: r = a - b; break;
    case Multiply: r = a * b; break;
    case Divide:
      if (b > -DivisionGuard && b < DivisionGuard) return e.Fail(DivisionByZero);
      r = a / b;
      break;
    case Greater: r = a > b ? 1 : 0; break;
    case Less: r = a < b ? 1 : 0; break;
    case Equal: r = a == b ? 1 : 0; break;
    case And: r = (a != 0 && b != 0) ? 1 : 0; break;
    case Or: r = (a != 0 || b != 0) ? 1 : 0; break;
    case Not: r = b == 0 ? 1 : 0; break;
    case Sine:
    case Cosine:
      if (std::fabs(b) >= TrigLimit) return e.Fail(TrigTooLarge);
      r = code == Sine ? std::sin(b) : std::cos(b);
      break;
    case FactorialOf: {
      const double n = std::floor(b);
      if (!(n >= 1)) return e.Fail(FactorialBelowOne);
      if (n > 170) return e.Fail(NotFinite);  // 171! exceeds every double
      r = Factorial(static_cast<int32_t>(n));
      break;
    }
    case Identity: r = b; break;
    case Negate: r = -b; break;
    default: return e.Fail(UnclosedParen);  // only "(" is left: never applied
  }
  if (!std::isfinite(r)) return e.Fail(NotFinite);
  e.value = r;
  return true;
}

bool PopAndApply(Evaluation& e) {
  Config& c = e.config;
  --c.Depth;
  return ApplyOperator(e, c.OpStack[c.Depth], c.ValueStack[c.Depth]);
}

bool Evaluate(Evaluation& e, const char* text) {
  Config& c = e.config;
  const char* p = text;
  for (;;) {
    int consumed = 0;
    if (!ScanOperand(e, p, consumed)) return false;
    if (!ParseNumber(e.operand, e.value)) return e.Fail(NotANumber);
    p += consumed;

    while (*p == ')') {
      ++p;
      for (;;) {
        if (c.Depth == 0) return e.Fail(UnopenedParen);
        if (c.OpStack[c.Depth - 1] == OpenParen) break;
        if (!PopAndApply(e)) return false;
      }
      --c.Depth;
    }

    if (*p == '\0') break;
    int32_t op = BinaryOperatorCode(*p);
    if (op != 0) {
      ++p;
    } else if (*p == ' ') {
      // Exactly one space, then AND or OR (an AND directly followed by OR
      // reads as OR), then any spaces.
      ++p;
      if (StartsWith(p, "AND")) {
        op = And;
        p += 3;
      }
      if (StartsWith(p, "OR")) {
        op = Or;
        p += 2;
      }
      p = SkipSpaces(p);
      // Another operand right after the space has no operator to join it.
      if (op == 0) return e.Fail(CannotStartOperand(*p) ? OperandMissing : MissingOperator);
    } else {
      return e.Fail(BadCharacter);
    }

    while (c.Depth > 0 && OperatorPriority(c.OpStack[c.Depth - 1]) >= OperatorPriority(op)) {
      if (!PopAndApply(e)) return false;
    }
    if (!e.Push(op, e.value)) return false;
  }

  while (c.Depth > 0) {
    if (c.OpStack[c.Depth - 1] == OpenParen) return e.Fail(UnclosedParen);
    if (!PopAndApply(e)) return false;
  }
  return true;
}

}  // namespace

int EvaluateExpression(Config& config, char* text, double& result, const char** reason) {
  config.Depth = 0;
  for (char* p = text; *p != '\0'; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
  Evaluation e{config, {}, 0, nullptr};
  if (!Evaluate(e, text)) {
    if (reason) *reason = e.reason;
    return 0;
  }
  result = e.value;
  return 1;
}

}  // namespace vfoot
