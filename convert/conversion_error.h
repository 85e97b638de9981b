// An input that a conversion cannot take: what is wrong with it, and on which line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace convert {

struct ConversionError : std::runtime_error {
  ConversionError(int line_number, const std::string& problem) : std::runtime_error(problem), line(line_number) {}
  int line = 0;  // 1 for the first line; 0 for the input as a whole
};

// "FILE:LINE: problem", or "FILE: problem" for the input as a whole.
std::string describe(const ConversionError& error, std::string_view file);

}  // namespace convert
