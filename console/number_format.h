// Number texts of the console: free format and "#" patterns, and text to number.
// Rounding is decided on the exact decimal value of the binary number, halves up
// in magnitude.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Sign character, up to 7 significant digits, one trailing blank: 0.5 gives " .5 ".
std::string free_format(float x);

// free_format without its trailing blank.
std::string number_text(float x);

// The free format with 15 significant digits, without its trailing blank.
std::string number_text_15(double x);

// Literal text around one numeric field of "#" positions with at most one ".":
// "##.##" with 0.5 gives " 0.50", with 123.456 gives "%123.46".
std::string using_format(std::string_view pattern, float x);

// Leading blanks skipped, &H/&O/&B integers, sign, digits, one ".", exponent E or D;
// stops at the first character that does not fit; no digit gives 0.
double parse_number(std::string_view s);

}  // namespace console
