// The code tables' characters are code page 437 bytes; the report's files are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace report {

// Appends the UTF-8 bytes of a code point.
void appendUtf8(std::string& out, char32_t c);

std::string utf8FromCp437(std::string_view text);

// Characters that code page 437 lacks become "?"; an invalid sequence counts as one
// such character per byte.
std::string cp437FromUtf8(std::string_view text);

}  // namespace report
