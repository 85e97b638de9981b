// A plain list of key times, for anything else that logs them: signed milliseconds
// (marks positive, spaces negative), one a line or separated by commas or blanks,
// and "#" beginning a comment that runs to the end of its line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

// The values in order; ConversionError naming the line of a value that is not a
// whole number of milliseconds, or one beyond 32 bits.
std::vector<long long> readKeyTimeList(std::string_view text);

// One value a line, after the comment lines of `heading` (each given without its "#").
std::string keyTimeListText(std::span<const std::int16_t> values, std::span<const std::string> heading);

}  // namespace convert
