/*
 * Reads and writes recordings as text through the console's one open file. Loading checks the
 * count before it sizes the store, and both ways of saving end in writeRecording, which adds the
 * closing 0 itself, so callers pass only the data values.
 */
#include "morse/recording.h"

#include <algorithm>
#include <cmath>

#include "console/console_error.h"
#include "console/integer_math.h"
#include "morse/file_access.h"

namespace morse {

namespace {

constexpr int valuesPerLine = 12;

int readCount(console::Console& console) {
  // Rounded and checked as a double, so the conversion to int below cannot overflow. A count of
  // -0.4 rounds to zero and passes.
  const double count = std::nearbyint(static_cast<double>(console.read_number()));
  if (count < 0) throw console::ConsoleError(console::error::overflow);
  if (count > maxLoadableCount) throw console::ConsoleError(recordingTooLarge);
  return static_cast<int>(count);
}

float finiteOrZero(float x) { return std::isfinite(x) ? x : 0.0f; }

}  // namespace

Recording loadRecording(console::Console& console, std::string_view fileName) {
  // Opened outside withOpenFile, so a failed opening does not lead to closing a file that was
  // never opened.
  console.open_input(fileName);
  return withOpenFile(console, [&] {
    Recording recording;
    recording.count = readCount(console);
    recording.characterSpeed = console.read_number();
    recording.wordSpeed = console.read_number();
    recording.durations.assign(static_cast<std::size_t>(recording.count) + 1, 0);
    for (int position = 1; position <= recording.count; ++position) {
      recording.durations[static_cast<std::size_t>(position)] =
          static_cast<std::int16_t>(console::to_integer(console.read_number()));
    }
    return recording;
  });
}

void saveRecording(console::Console& console, std::string_view fileName, float characterSpeed, float wordSpeed,
                   std::span<const std::int16_t> values) {
  console.open_output(fileName);
  writeRecording(console, characterSpeed, wordSpeed, values);
}

void writeRecording(console::Console& console, float characterSpeed, float wordSpeed,
                    std::span<const std::int16_t> values) {
  withOpenFile(console, [&] {
    console.write_number(static_cast<float>(values.size() + 1));
    console.end_line();
    console.write_using("###.#", finiteOrZero(characterSpeed));
    console.write_text(",");
    console.write_using("###.#", finiteOrZero(wordSpeed));
    console.end_line();
    int onLine = 1;
    for (const std::int16_t value : values) {
      // The larger of two negative numbers is the shorter space: -12000 becomes -9999, while marks
      // pass unchanged.
      console.write_using("#####", std::max(value, longestRecordedSpaceMs));
      if (++onLine == valuesPerLine + 1) {
        console.end_line();
        onLine = 1;
      } else {
        console.write_text(",");
      }
    }
    // Follows the comma of an unfinished line, or stands on a line of its own when the values fill
    // their lines exactly, as 12 or 24 do.
    console.write_text("    0");
    console.end_line();
    // withOpenFile keeps the result in a variable, so the body has to return something.
    return 0;
  });
}

void saveRecording(console::Console& console, std::string_view fileName, const Recording& recording) {
  // Leaves out position 0 and the closing 0. A count of 0 gives an empty span instead of a
  // negative length.
  const auto data = std::span<const std::int16_t>(recording.durations)
                        .subspan(1, static_cast<std::size_t>(std::max(recording.count - 1, 0)));
  saveRecording(console, fileName, recording.characterSpeed, recording.wordSpeed, data);
}

}  // namespace morse
