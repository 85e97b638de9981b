/*
 * Parses and clamps in double, so that a number beyond the float range never reaches the narrowing
 * cast.
 */
#include "console/single_from_text.h"

#include <algorithm>
#include <limits>

#include "console/number_format.h"

namespace console {

float single_from_text(std::string_view s) {
  constexpr double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(parse_number(s), -largest, largest));
}

}  // namespace console
