// A recording file: the count line, the two speeds measured by the recorder, and
// the signed durations (marks positive, spaces negative, in milliseconds) ending
// with a closing 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/console_error.h"

namespace morse {

// Data values a recording can hold besides its closing 0: the recorders' store.
inline constexpr int maxRecordingValues = 10000;

// The longest space a recording holds: "#####" takes -9999 without the overflow form.
inline constexpr std::int16_t longestRecordedSpaceMs = -9999;

// The count is a 16-bit integer: the analyzers load any recording up to that size,
// also one made by another tool that is larger than the recorders' store.
inline constexpr int maxLoadableCount = 32767;

// Error number for a recording whose count is more than maxLoadableCount; a
// negative count or a duration outside 16 bits raises console::error::overflow (6).
inline constexpr int recordingTooLarge = console::error::out_of_memory;

struct Recording {
  int count = 0;             // values after the speeds line, the closing 0 included
  float characterSpeed = 0;  // WPM, 0 when the recorder never measured one
  float wordSpeed = 0;       // WPM of the standard word, 0 when never measured
  // Positions 0 to count; position 0 holds 0 and no measurement, so that
  // durations[1] .. durations[count] are the values as numbered in the file.
  std::vector<std::int16_t> durations = {0};
};

// Opens, reads exactly `count` values after the two speeds, and closes. Raises
// console::ConsoleError: 53/64/76 from opening, 62 for a file that ends early,
// 6 for a value out of range, recordingTooLarge for a count above maxLoadableCount.
// Nothing past the count-th value is read.
Recording loadRecording(console::Console& console, std::string_view fileName);

// Creates or replaces the file with the count line (values.size() + 1), the speeds
// line, the values twelve to a line and the closing "    0". A space of 10000 ms
// or more is written as -9999 so that every field reads back; a speed that is not
// a finite number is written as 0.
void saveRecording(console::Console& console, std::string_view fileName, float characterSpeed, float wordSpeed,
                   std::span<const std::int16_t> values);

// The same into the file just opened for output, which it closes.
void writeRecording(console::Console& console, float characterSpeed, float wordSpeed,
                    std::span<const std::int16_t> values);

// The same for a loaded recording: durations 1 .. count - 1 and the closing 0.
void saveRecording(console::Console& console, std::string_view fileName, const Recording& recording);

}  // namespace morse
