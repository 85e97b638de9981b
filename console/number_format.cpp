#include "console/number_format.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <system_error>

namespace console {

namespace {

// The exact decimal value of a finite magnitude: digits d1 d2 ... without leading or
// trailing zeros, worth d1.d2... x 10^exponent. Zero has no digits.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// Every binary fraction has a finite decimal expansion: a double needs at most 767
// significant digits.
constexpr int max_exact_digits = 767;

// Enough digits after the leading one to print the magnitude exactly: its lowest set
// bit 2^-k gives k decimals, and the leading digit sits at most at 10^(b log10 2) for
// a magnitude below 2^b.
int exact_precision(double magnitude) {
  if (magnitude == 0) return 0;
  int binary_exponent = 0;
  const double fraction = std::frexp(magnitude, &binary_exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int lowest_bit = binary_exponent - 53 + std::countr_zero(mantissa);
  const int leading_decimal = static_cast<int>(std::floor(binary_exponent * 0.30103)) + 1;
  return std::clamp(leading_decimal + std::max(0, -lowest_bit), 0, max_exact_digits);
}

// The magnitude in scientific notation with the given digits after the point, correctly
// rounded. A standard library without the floating-point to_chars (the page's) has a
// printf that is exact to any precision.
std::string_view scientific_text(double magnitude, int precision, std::span<char> buffer) {
#if defined(__cpp_lib_to_chars)
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific, precision);
  return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
#else
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, magnitude);
  return {buffer.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(buffer.size()) - 1))};
#endif
}

// The double nearest a decimal text; nullopt when it is beyond the doubles' range.
std::optional<double> double_from_text(const std::string& text) {
  double value = 0;
#if defined(__cpp_lib_to_chars)
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) return std::nullopt;
#else
  errno = 0;
  value = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (value == 0 || std::isinf(value))) return std::nullopt;
#endif
  return value;
}

ExactDecimal exact_decimal(double magnitude) {
  char buffer[max_exact_digits + 16];
  const std::string_view text = scientific_text(magnitude, exact_precision(magnitude), buffer);
  const std::size_t e = text.find('e');
  ExactDecimal exact;
  exact.digits.reserve(e);
  for (char c : text.substr(0, e)) {
    if (c != '.') exact.digits.push_back(c);
  }
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exact.exponent);
  exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
  if (exact.digits.empty()) exact.exponent = 0;
  return exact;
}

// Adds one unit in the last place of a digit string; true when a carry left it
// ("999" becomes "000" and the caller puts the leading 1).
bool increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

// The magnitude rounded to `significant` digits, halves up, trailing zeros dropped.
ExactDecimal round_significant(double magnitude, std::size_t significant) {
  ExactDecimal value = exact_decimal(magnitude);
  if (value.digits.size() <= significant) return value;
  const bool up = value.digits[significant] >= '5';
  value.digits.resize(significant);
  if (up && increment(value.digits)) {
    value.digits.insert(value.digits.begin(), '1');
    value.digits.pop_back();
    ++value.exponent;
  }
  value.digits.erase(value.digits.find_last_not_of('0') + 1);
  return value;
}

// The magnitude times 10^decimals rounded to an integer, halves up, as at least
// decimals + 1 digits (leading zeros kept so the caller can split off the fraction).
std::string round_decimals(double magnitude, int decimals) {
  const ExactDecimal value = exact_decimal(magnitude);
  const long kept = value.digits.empty() ? 0 : static_cast<long>(value.exponent) + decimals + 1;
  std::string scaled;
  char next = '0';
  if (kept >= 0) {
    const auto count = static_cast<std::size_t>(kept);
    scaled = value.digits.substr(0, std::min(count, value.digits.size()));
    scaled.resize(count, '0');
    if (count < value.digits.size()) next = value.digits[count];
  }
  if (next >= '5' && increment(scaled)) scaled.insert(scaled.begin(), '1');
  const auto width = static_cast<std::size_t>(decimals) + 1;
  if (scaled.size() < width) scaled.insert(0, width - scaled.size(), '0');
  return scaled;
}

std::string non_finite_text(double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

std::string free_text(double x, std::size_t significant) {
  if (!std::isfinite(x)) return (x < 0 ? "" : " ") + non_finite_text(x);
  std::string text(1, x < 0 ? '-' : ' ');
  const ExactDecimal value = round_significant(std::fabs(x), significant);
  if (value.digits.empty()) return text + "0";
  const long length = static_cast<long>(value.digits.size());
  const long integer_digits = value.exponent + 1L;
  const long limit = static_cast<long>(significant);
  if (integer_digits >= length && integer_digits <= limit) {
    text += value.digits;
    text.append(static_cast<std::size_t>(integer_digits - length), '0');
  } else if (integer_digits < length && length - integer_digits <= limit) {
    if (integer_digits > 0) {
      text.append(value.digits, 0, static_cast<std::size_t>(integer_digits));
      text += '.';
      text.append(value.digits, static_cast<std::size_t>(integer_digits));
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-integer_digits), '0');
      text += value.digits;
    }
  } else {
    text += value.digits[0];
    if (length > 1) {
      text += '.';
      text.append(value.digits, 1);
    }
    text += value.exponent < 0 ? "E-" : "E+";
    text += std::to_string(std::abs(value.exponent));
  }
  return text;
}

// The numeric field of a pattern: "#" positions and at most one ".", which may
// also open the field when a "#" follows it.
struct Field {
  std::size_t begin = std::string_view::npos;
  std::size_t end = std::string_view::npos;
  int integer_positions = 0;
  int decimals = 0;
  bool has_point = false;
};

Field find_field(std::string_view pattern) {
  Field field;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '#' || (pattern[i] == '.' && i + 1 < pattern.size() && pattern[i + 1] == '#')) {
      field.begin = i;
      break;
    }
  }
  if (field.begin == std::string_view::npos) return field;
  std::size_t i = field.begin;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '#') {
      ++(field.has_point ? field.decimals : field.integer_positions);
    } else if (pattern[i] == '.' && !field.has_point) {
      field.has_point = true;
    } else {
      break;
    }
  }
  field.end = i;
  return field;
}

std::string field_text(const Field& field, float x) {
  if (!std::isfinite(x)) return "%" + non_finite_text(x);
  const bool negative = x < 0;
  const std::string scaled = round_decimals(std::fabs(static_cast<double>(x)), field.decimals);
  const std::size_t split = scaled.size() - static_cast<std::size_t>(field.decimals);
  std::string integer = scaled.substr(0, split);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  if (integer.empty() && field.integer_positions > 0) integer = "0";
  std::string text(negative ? "-" : "");
  text += integer;
  const auto needed = static_cast<long>(text.size());
  if (needed > field.integer_positions) {
    text.insert(text.begin(), '%');
  } else {
    text.insert(0, static_cast<std::size_t>(field.integer_positions - needed), ' ');
  }
  if (field.has_point) {
    text += '.';
    text.append(scaled, split);
  }
  return text;
}

}  // namespace

std::string free_format(float x) { return number_text(x) + ' '; }

std::string number_text(float x) { return free_text(static_cast<double>(x), 7); }

std::string number_text_15(double x) { return free_text(x, 15); }

std::string using_format(std::string_view pattern, float x) {
  const Field field = find_field(pattern);
  // A pattern without a field still shows the number after its text.
  if (field.begin == std::string_view::npos) return std::string(pattern) + number_text(x);
  std::string text(pattern.substr(0, field.begin));
  text += field_text(field, x);
  text += pattern.substr(field.end);
  return text;
}

namespace {

// The value of a digit in bases up to 16; 16 for anything else.
int digit_value(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isdigit(u)) return c - '0';
  if (std::isxdigit(u)) return std::toupper(u) - 'A' + 10;
  return 16;
}

double parse_radix_integer(std::string_view s, int base) {
  double value = 0;
  for (char c : s) {
    const int digit = digit_value(c);
    if (digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double parse_number(std::string_view s) {
  std::size_t i = s.find_first_not_of(" \t\n");
  if (i == std::string_view::npos) return 0;
  if (s[i] == '&' && i + 1 < s.size()) {
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 1])));
    const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : kind == 'B' ? 2 : 0;
    return base == 0 ? 0 : parse_radix_integer(s.substr(i + 2), base);
  }
  const bool negative = s[i] == '-';
  if (s[i] == '-' || s[i] == '+') ++i;

  // Up to 18 significant digits are kept; later ones only move the point.
  constexpr std::size_t max_significant = 18;
  std::string digits;
  long exponent = 0;
  bool any_digit = false;
  bool seen_point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (!is_decimal_digit(c)) break;
    any_digit = true;
    if (digits.empty() && c == '0') {
      if (seen_point) --exponent;
      continue;
    }
    if (digits.size() < max_significant) {
      digits += c;
      if (seen_point) --exponent;
    } else if (!seen_point) {
      ++exponent;
    }
  }
  if (!any_digit) return 0;

  if (i < s.size() && (std::toupper(static_cast<unsigned char>(s[i])) == 'E' ||
                       std::toupper(static_cast<unsigned char>(s[i])) == 'D')) {
    ++i;
    const bool exponent_negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // Saturated: far past the range of a double the exact figure no longer matters.
    constexpr long exponent_limit = 100000;
    long written = 0;
    for (; i < s.size() && is_decimal_digit(s[i]); ++i) written = std::min(written * 10 + (s[i] - '0'), exponent_limit);
    exponent += exponent_negative ? -written : written;
  }
  if (digits.empty()) return 0;

  const std::string text = digits + 'e' + std::to_string(exponent);
  const double value = double_from_text(text).value_or(exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0);
  return negative ? -value : value;
}

}  // namespace console
