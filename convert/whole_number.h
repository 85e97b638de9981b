// A key time written as a whole number of milliseconds, as the inputs hold them.
#pragma once

#include <optional>
#include <string_view>

namespace convert {

// The largest key time taken, so that the sum of any run of them stays exact.
inline constexpr long long largestKeyTimeMs = 2147483647;

// "-120", "+95" or "83"; nothing for any other text or a value beyond largestKeyTimeMs.
std::optional<long long> wholeNumber(std::string_view text);

}  // namespace convert
