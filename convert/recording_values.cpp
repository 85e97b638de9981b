/*
 * Makes signed key times into recording values: neighbours of one kind are summed in 64 bits
 * first, and only the sums are limited to 16 bits.
 */
#include "convert/recording_values.h"

#include <algorithm>
#include <limits>

#include "convert/conversion_error.h"
#include "morse/recording.h"

namespace convert {

std::vector<std::int16_t> recordingValues(std::span<const long long> signed_ms) {
  std::vector<long long> runs;
  for (const long long ms : signed_ms) {
    const bool mark = ms > 0;
    if (runs.empty() && !mark) continue;
    // For example -50, 30, 20, 0, -100, 40 becomes 50, -100, 40, and the last mark then gets its
    // closing 0.
    if (!runs.empty() && (runs.back() > 0) == mark) {
      runs.back() += ms;
    } else {
      runs.push_back(ms);
    }
  }
  if (runs.empty()) throw ConversionError(0, "no key-down time in it: an empty recording");
  if (runs.back() > 0) runs.push_back(0);
  std::vector<std::int16_t> values;
  values.reserve(runs.size());
  for (const long long ms : runs) {
    values.push_back(static_cast<std::int16_t>(
        std::clamp<long long>(ms, morse::longestRecordedSpaceMs, std::numeric_limits<std::int16_t>::max())));
  }
  return values;
}

std::vector<std::span<const std::int16_t>> recordingParts(std::span<const std::int16_t> values,
                                                          std::size_t most_values) {
  // The parts are views into `values`, which must outlive them. most_values must be above 0, or
  // the loop would not advance.
  std::vector<std::span<const std::int16_t>> parts;
  for (std::size_t first = 0; first < values.size(); first += most_values) {
    parts.push_back(values.subspan(first, std::min(most_values, values.size() - first)));
  }
  return parts;
}

}  // namespace convert
