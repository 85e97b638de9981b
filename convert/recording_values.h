// Key times from anywhere (marks positive, spaces negative, in milliseconds) made into
// the values of a recording file: it begins with a mark, marks and spaces alternate,
// it ends with a space, and every value fits the file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace convert {

// Spaces before the first mark are dropped, and a run of marks or of spaces becomes
// one of their sum (0 counts as a space of nothing); a space longer than a recording
// holds becomes its longest, a mark beyond 16 bits the longest one 16 bits hold; a
// last mark is closed by a space of 0, which the analyzers skip. ConversionError for
// key times without a mark.
std::vector<std::int16_t> recordingValues(std::span<const long long> signed_ms);

// The values in recordings of at most `most_values` each, every part ending with a
// space when the values alternate from a mark (most_values even).
std::vector<std::span<const std::int16_t>> recordingParts(std::span<const std::int16_t> values,
                                                          std::size_t most_values);

}  // namespace convert
