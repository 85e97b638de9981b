/*
 * Checks how numbers are turned into text and read back from it. Tables of examples cover free
 * format, pattern fields and parsing. Random tests then compare the formatters with a slow exact
 * calculation: exact_decimal expands the binary value in full, round_to cuts it to the wanted
 * digits, and shown_decimal takes the printed text apart into the same form. The random values
 * come from a seed that is printed, so that a failing run can be repeated.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using console::free_format;
using console::number_text;
using console::number_text_15;
using console::parse_number;
using console::using_format;

// The text opens with a minus sign or a blank and shows up to seven significant digits, with no
// zero before the point. 1234567 fits as it is, while 12345678 has eight digits and moves to the
// exponent form. The smallest plain fraction here is .0000001, and a tenth of that becomes 1E-8.
// Negative zero prints without its sign.
TEST(FreeFormat, Examples) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {3, " 3 "},
      {-2.5f, "-2.5 "},
      {0, " 0 "},
      {-0.0f, " 0 "},
      {0.5f, " .5 "},
      {0.0625f, " .0625 "},
      {12.25f, " 12.25 "},
      {100000, " 100000 "},
      {1234567, " 1234567 "},
      {12345678, " 1.234568E+7 "},
      {10000000, " 1E+7 "},
      {9999999.6f, " 1E+7 "},
      {0.00000001f, " 1E-8 "},
      {0.0000001f, " .0000001 "},
      {0.1f, " .1 "},
      {-0.25f, "-.25 "},
      {1.0f / 3, " .3333333 "},
      // Exact halves at the eighth digit go up, not to the even neighbour.
      {12345665, " 1.234567E+7 "},
      {1234566.5f, " 1234567 "},
      {std::nextafter(10000.0f, 0.0f), " 9999.999 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45 "},
      {std::numeric_limits<float>::infinity(), " INF "},
      {-std::numeric_limits<float>::infinity(), "-INF "},
      {std::numeric_limits<float>::quiet_NaN(), " NAN "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(free_format(c.x), c.text) << c.x;
    // number_text gives the same text as free_format without the closing blank.
    EXPECT_EQ(number_text(c.x) + " ", c.text) << c.x;
  }
}

// The same layout with fifteen digits: 999999999999999 stays plain, and 1E+15, one digit longer,
// takes the exponent form. Widening 0.1f to double brings out the float's error, .100000001490116.
TEST(FreeFormat, FifteenDigits) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.1, " .1"},
      {static_cast<double>(0.1f), " .100000001490116"},
      {1.0 / 3, " .333333333333333"},
      {-2.5, "-2.5"},
      {999999999999999.0, " 999999999999999"},
      {1e15, " 1E+15"},
      {123456789012345678.0, " 1.23456789012346E+17"},
      {0.000000000000001, " .000000000000001"},
      {0.0000000000000001, " 1E-16"},
      // .50000000000000022204... stays .5; 999.99999999999988631 carries to 1000.
      {0.5 + std::ldexp(1.0, -52), " .5"},
      {std::nextafter(1000.0, 0.0), " 1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text_15(c.x), c.text) << c.x;
}

// The sign takes up one of the pattern's places, and a number that does not fit is printed in full
// after a percent sign. -12.5 in "##.##" needs six characters where five are given, so it becomes
// "%-12.50". The width is judged after rounding: 99.96 in "##.#" turns into 100.0 and overflows.
// Halves go away from zero, but on the exact float value, so 2.675f, which lies just below the
// half, gives 2.67. A pattern without a number sign is followed by the number in free format.
TEST(UsingFormat, Examples) {
  const struct {
    const char* pattern;
    float x;
    const char* text;
  } cases[] = {
      {"####.#", 12.34f, "  12.3"},
      {"##.##", 0.5f, " 0.50"},
      {"##.# %", 7.25f, " 7.3 %"},
      {"##.## SEC", 1.5f, " 1.50 SEC"},
      {"##.##", 0, " 0.00"},
      {"#.#", 2.25f, "2.3"},
      {"#.##", 2.675f, "2.67"},
      {"#####", 12.5f, "   13"},
      {"#####", 11.5f, "   12"},
      {"#####", -11.5f, "  -12"},
      {"##.#", -1.25f, "-1.3"},
      {"##.#", -0.04f, "-0.0"},
      {"##", -0.4f, "-0"},
      {"##.#", -0.0f, " 0.0"},
      {"##", 0.4f, " 0"},
      {"##.##", 123.456f, "%123.46"},
      {"##.#", 99.96f, "%100.0"},
      {"##.##", -12.5f, "%-12.50"},
      {"#", -5, "%-5"},
      {"##", -5, "-5"},
      {".##", 0.5f, ".50"},
      {".##", 1.5f, "%1.50"},
      {"##.", 12.4f, "12."},
      {" ##:", 5, "  5:"},
      {"## MIN:SEC", 7, " 7 MIN:SEC"},
      {"##### HZ", 800, "  800 HZ"},
      {"###### HZ", 123456.5f, "123457 HZ"},
      {"##.#### MSEC", 1.23456f, " 1.2346 MSEC"},
      {"###.# % FULL", 100, "100.0 % FULL"},
      {"###.# WPM", -5.45f, " -5.4 WPM"},
      {"###.##", 1e-30f, "  0.00"},
      {"#", 1e30f, "%1000000015047466219876688855040"},
      {"##.#", std::numeric_limits<float>::infinity(), "%INF"},
      {"SPEED", 5, "SPEED 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(using_format(c.pattern, c.x), c.text) << c.pattern << " " << c.x;
}

// The longest numeric start of the text counts and the rest is ignored, so text with no number
// gives 0 and not an error. An exponent letter without digits is dropped: "1E+" is 1. After &H, &O
// or &B reading stops at the first digit outside the base, so "&O19" is 1. Exponents too large
// give infinity, and too small give 0.
TEST(ParseNumber, Examples) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"abc", 0},
      {"12abc", 12},
      {" 1.5", 1.5},
      {"\t\n 42", 42},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {".", 0},
      {".5", 0.5},
      {"-3.25", -3.25},
      {"+7", 7},
      {"4,5", 4},
      {"1 2", 1},
      {"1.2.3", 1.2},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D-2", 0.01},
      {"2.5E+1", 25},
      {"1E", 1},
      {"1E+", 1},
      {"-0", 0},
      {"&HFF", 255},
      {"&hff", 255},
      {"&HFFFF", 65535},
      {"&O17", 15},
      {"&O19", 1},
      {"&B101", 5},
      {"&H", 0},
      {"&X1", 0},
      {"&", 0},
      {"0.1", 0.1},
      // Digits after the eighteenth significant one only move the point.
      {"1234567890123456789", 1234567890123456780.0},
      {"0.000123456789012345678999", 0.000123456789012345678},
      {"1E400", std::numeric_limits<double>::infinity()},
      {"-1E400", -std::numeric_limits<double>::infinity()},
      {"1E99999999999999999999", std::numeric_limits<double>::infinity()},
      {"1E-400", 0},
      {"4.9E-324", std::numeric_limits<double>::denorm_min()},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_number(c.text), c.value) << '"' << c.text << '"';
}

// An exact decimal expansion built from the binary parts with big integers, kept
// apart from the formatter's own way of finding the digits.
struct Decimal {
  std::string digits;  // no leading zeros; empty for zero
  int point = 0;       // digits before the decimal point (may be negative or beyond the digits)
};

// Needs a finite value that is not negative. Zero comes back with no digits but a point of -53, so
// callers must look at the digits before they trust the point.
Decimal exact_decimal(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  // A double has 53 significant bits, so scaling the fraction by 2^53 gives a whole number and
  // loses nothing.
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  // Moves factors of two into the exponent to keep the multiplications few. For 12 the mantissa
  // shrinks to 3 and the exponent becomes 2.
  for (; mantissa != 0 && mantissa % 2 == 0; mantissa /= 2) ++exponent;
  std::vector<std::uint32_t> limbs;  // base 10^9, least significant first
  for (; mantissa != 0; mantissa /= 1000000000) limbs.push_back(static_cast<std::uint32_t>(mantissa % 1000000000));
  auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      // Computed in 64 bits because a limb just under 10^9 times a factor of up to 5^12 is far
      // beyond 32 bits.
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % 1000000000);
      carry = product / 1000000000;
    }
    for (; carry != 0; carry /= 1000000000) limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000));
  };
  // m * 2^e is m * 5^-e / 10^-e for a negative e.
  for (int left = std::abs(exponent); left > 0; left -= 12) {
    // At most twelve factors at a time, since 5^12 = 244140625 still fits the 32-bit factor.
    const int step = std::min(left, 12);
    std::uint32_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= exponent < 0 ? 5 : 2;
    multiply(factor);
  }
  Decimal d;
  for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
    std::string part = std::to_string(*it);
    // Limbs after the first need their leading zeros: the limbs 1 and 5 stand for 1000000005, not
    // 15.
    if (!d.digits.empty()) part.insert(0, 9 - part.size(), '0');
    d.digits += part;
  }
  // A negative exponent was turned into powers of five, which leaves a division by ten for each.
  // For 0.75 that is 3 * 25 = 75 with exponent -2, so the point is 2 - 2 = 0. A positive exponent
  // is already multiplied in.
  d.point = static_cast<int>(d.digits.size()) + std::min(exponent, 0);
  return d;
}

// Keeps `count` leading digits and rounds half up on the rest.
Decimal round_to(Decimal d, long count) {
  // The first digit lies at least one place below the last place kept, so the value is under a
  // tenth of that unit and rounds to zero.
  if (count < 0) return {};
  // Nothing to cut. The digits are not filled up with zeros, so a caller that needs a fixed length
  // must do it.
  if (static_cast<std::size_t>(count) >= d.digits.size()) return d;
  // One digit decides, because the expansion is exact and no earlier rounding can have moved it.
  const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
  d.digits.resize(static_cast<std::size_t>(count));
  if (up) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    // All the kept digits were nines, or none were kept. "9996" with point 2 cut to three digits
    // becomes "1000" with point 3, which is 100.0.
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[i - 1];
    }
  }
  return d;
}

std::string strip_trailing_zeros(std::string s) {
  // For an empty or all-zero string the search gives npos, and npos + 1 is 0, so the whole string
  // is erased.
  s.erase(s.find_last_not_of('0') + 1);
  return s;
}

// The significant digits and the position of the point that a free-format text shows.
Decimal shown_decimal(const std::string& text) {
  const std::size_t e = text.find('E');
  // Skips the sign or blank in front. A closing blank would be counted as a digit, so pass the
  // text of number_text or number_text_15, not of free_format.
  const std::string mantissa = text.substr(1, e == std::string::npos ? std::string::npos : e - 1);
  const std::size_t dot = mantissa.find('.');
  std::string digits = mantissa;
  if (dot != std::string::npos) digits.erase(dot, 1);
  int point = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot);
  // The exponent form has one digit before its point, so " 1.234568E+7" gives point 8.
  if (e != std::string::npos) point = 1 + std::stoi(text.substr(e + 1));
  // Zeros in front are not significant. For ".0625" one zero goes and the point moves from 0 to
  // -1, matching exact_decimal.
  const std::size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  digits.erase(0, lead);
  point -= static_cast<int>(lead);
  return {strip_trailing_zeros(digits), point};
}

std::uint32_t test_seed() {
  const char* text = std::getenv("FISTLAB_SEED");
  return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20261222u;
}

// Values that probe the rounding: any bit pattern, exact binary halves, and the
// nearest float to decimal halves.
float random_float(std::mt19937& random) {
  switch (random() % 3) {
    case 0: {
      float x = 0;
      // The mask clears the sign bit. Patterns that are infinite or NaN are drawn again, because
      // exact_decimal cannot expand them.
      do {
        const std::uint32_t bits = random() & 0x7fffffffu;
        std::memcpy(&x, &bits, sizeof x);
      } while (!std::isfinite(x));
      return x;
    }
    case 1:
      return std::ldexp(static_cast<float>(random() % 20000000), -static_cast<int>(random() % 24));
    default:
      return static_cast<float>((static_cast<double>(random() % 100000000) + 0.5) *
                                std::pow(10.0, static_cast<int>(random() % 12) - 8));
  }
}

TEST(NumberRounding, MatchesExactDecimalOnRandomValues) {
  const std::uint32_t seed = test_seed();
  std::cout << "seed " << seed << " (set FISTLAB_SEED to repeat)\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int failures = 0;
  for (int n = 0; n < 20000 && failures < 10; ++n) {
    float x = random_float(random);
    if (random() % 2) x = -x;
    const Decimal exact = exact_decimal(std::fabs(static_cast<double>(x)));

    Decimal seven = round_to(exact, 7);
    seven.digits = strip_trailing_zeros(seven.digits);
    const std::string text = number_text(x);
    const Decimal shown = x == 0 ? Decimal{} : shown_decimal(text);
    // When there are no digits the value is zero and its point means nothing, so only the digits
    // are compared.
    if (shown.digits != seven.digits || (!seven.digits.empty() && shown.point != seven.point)) {
      ADD_FAILURE() << "number_text(" << x << ") = \"" << text << "\", exact " << exact.digits << " point "
                    << exact.point;
      ++failures;
    }

    const int decimals = static_cast<int>(random() % 4);
    // Nine places hold eight digits and a minus sign, so larger values could overflow the field.
    if (std::fabs(x) >= 1e8f) continue;
    // exact.point digits stand before the decimal point, so this keeps the whole part and the
    // wanted decimals.
    const Decimal rounded = round_to(exact, exact.point + decimals);
    std::string scaled = rounded.digits;
    scaled.append(static_cast<std::size_t>(std::max(0, rounded.point + decimals - static_cast<int>(scaled.size()))),
                  '0');
    // Makes sure of one digit before the point. 0.0625 with two decimals is "6" here, becomes
    // "006" and is split into 0 and 06.
    if (scaled.size() < static_cast<std::size_t>(decimals) + 1) scaled.insert(0, decimals + 1 - scaled.size(), '0');
    const std::size_t split = scaled.size() - static_cast<std::size_t>(decimals);
    // The sign comes from x itself, so a small negative that rounds to nothing still expects "-0",
    // while negative zero expects no sign.
    std::string expected = (x < 0 ? "-" : "") + std::to_string(std::stol(scaled.substr(0, split)));
    if (decimals > 0) expected += "." + scaled.substr(split);
    const std::string pattern =
        "#########" + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '#') : "");
    std::string field = using_format(pattern, x);
    field.erase(0, field.find_first_not_of(' '));
    if (field != expected) {
      ADD_FAILURE() << "using_format(\"" << pattern << "\", " << x << ") = \"" << field << "\", want \"" << expected
                    << "\", exact " << exact.digits << " point " << exact.point;
      ++failures;
    }
  }
}

TEST(NumberRounding, FifteenDigitsMatchExactDecimalOnRandomValues) {
  const std::uint32_t seed = test_seed();
  std::cout << "seed " << seed << " (set FISTLAB_SEED to repeat)\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 random(seed);
  int failures = 0;
  for (int n = 0; n < 2000 && failures < 10; ++n) {
    double x = 0;
    // Zero is drawn again as well, since its point could not be compared.
    do {
      const std::uint64_t bits = random() & 0x7fffffffffffffffu;
      std::memcpy(&x, &bits, sizeof x);
    } while (!std::isfinite(x) || x == 0);
    Decimal fifteen = round_to(exact_decimal(x), 15);
    fifteen.digits = strip_trailing_zeros(fifteen.digits);
    const Decimal shown = shown_decimal(number_text_15(x));
    EXPECT_EQ(shown.digits, fifteen.digits) << x;
    if (shown.digits != fifteen.digits || shown.point != fifteen.point) ++failures;
  }
}

}  // namespace
