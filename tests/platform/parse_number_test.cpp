/*
 * Checks that ParseNumber accepts a text only when all of it is a decimal number within the target
 * type's range, and otherwise returns false with the output untouched. Tables cover accepted and
 * refused spellings, then a random run holds the float and double forms to std::from_chars.
 */
#include "platform/core/parse_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace lg {
namespace {

struct Accepted {
  const char* text;
  double value;
};

TEST(ParseNumber, ReadsWholeDecimalNumbers) {
  const Accepted cases[] = {
      {"12", 12},     {"-0.5", -0.5},       {".5", 0.5},  {"5.", 5},
      {"1e-3", 1e-3}, {"1E+2", 100},        {"0.1", 0.1}, {"007", 7},
      {"2.5e1", 25},  {"-1e-310", -1e-310},  // a subnormal is still a value
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    double d = -7;
    ASSERT_TRUE(ParseNumber(c.text, d));
    EXPECT_EQ(d, c.value);
    float f = -7;
    // Leaves out -1e-310, which a double holds as a subnormal but which lies below float's range,
    // so the float form has to refuse it.
    if (std::abs(c.value) > 1e-30) {
      ASSERT_TRUE(ParseNumber(c.text, f));
      EXPECT_EQ(f, static_cast<float>(c.value));
    }
  }
  double zero = 1;
  ASSERT_TRUE(ParseNumber("-0", zero));
  // -0 equals 0 in a comparison, so only signbit shows that the sign was kept.
  EXPECT_TRUE(zero == 0 && std::signbit(zero));
}

TEST(ParseNumber, RefusesAnythingElseAndLeavesTheValue) {
  for (const char* text : {"",     "-",     ".",    "-.",    "+1",    " 1",     "1 ",       "1e",
                           "1e+",  "e5",    "0x10", "inf",   "-inf",  "nan",    "infinity", "1,5",
                           "1..2", "1.2.3", "--1",  "1e5.5", "1e400", "-1e400", "1e-400",   "1f"}) {
    SCOPED_TRACE(text);
    double d = -7;
    EXPECT_FALSE(ParseNumber(text, d));
    EXPECT_EQ(d, -7);
  }
  double withNul = -7;
  // The explicit length 2 keeps the NUL inside the view; built from the bare literal, the view
  // would end before it and read as a plain 1.
  EXPECT_FALSE(ParseNumber(std::string_view("1\0", 2), withNul));
  // Past float's range, inside double's.
  for (const char* text : {"3.5e38", "1e-46"}) {
    SCOPED_TRACE(text);
    float f = -7;
    double d = 0;
    EXPECT_FALSE(ParseNumber(text, f));
    EXPECT_EQ(f, -7);
    EXPECT_TRUE(ParseNumber(text, d));
  }
}

// The numbers the game read with std::from_chars come out the same to the last bit, also where
// rounding to float is close.
TEST(ParseNumber, AgreesWithFromCharsOnRandomNumbers) {
  std::mt19937 rng(11);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string s = (rng() % 2 ? "-" : "") + digits(1 + rng() % 12);
    // The count may be 0, which gives texts such as "12." with nothing after the point.
    if (rng() % 2) s += "." + digits(rng() % 20);
    // Exponents run from -45 to 44, so some values fall outside float's range. The cast comes
    // before the subtraction because the generator's result is unsigned.
    if (rng() % 2) s += "e" + std::to_string(static_cast<int>(rng() % 90) - 45);
    SCOPED_TRACE(s);
    float want = 0, got = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), want);
    // from_chars succeeds on a valid prefix, so the end has to be compared as well.
    const bool ok = ec == std::errc() && end == s.data() + s.size();
    ASSERT_EQ(ParseNumber(s, got), ok);
    if (ok) {
      ASSERT_EQ(got, want);
      ASSERT_EQ(std::signbit(got), std::signbit(want)) << got;
    }
    double wantD = 0, gotD = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), wantD);
    ASSERT_EQ(ParseNumber(s, gotD), r.ec == std::errc());
    ASSERT_EQ(gotD, wantD);
  }
}

}  // namespace
}  // namespace lg
