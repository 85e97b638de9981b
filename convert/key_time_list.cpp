/*
 * Reads and writes key times as plain text. The reader takes the text line by line, cuts off the
 * comment, splits the rest at blanks and commas and has wholeNumber judge each field; the writer
 * puts one value on a line.
 */
#include "convert/key_time_list.h"

#include <algorithm>
#include <optional>

#include "convert/conversion_error.h"
#include "convert/whole_number.h"

namespace convert {

std::vector<long long> readKeyTimeList(std::string_view text) {
  std::vector<long long> values;
  int line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    // A last line without a line feed gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    line = line.substr(0, line.find('#'));
    for (std::size_t at = 0; at < line.size();) {
      // A run of separators counts as one, so "95,, -120" gives 95 and -120; the CR covers lines
      // ended by CR LF.
      const std::size_t first = line.find_first_not_of(" \t\r,", at);
      if (first == std::string_view::npos) break;
      const std::size_t last = std::min(line.find_first_of(" \t\r,", first), line.size());
      const std::string_view field = line.substr(first, last - first);
      const std::optional<long long> ms = wholeNumber(field);
      if (!ms)
        throw ConversionError(line_number, "\"" + std::string(field) + "\" is not a whole number of milliseconds");
      values.push_back(*ms);
      at = last;
    }
  }
  return values;
}

std::string keyTimeListText(std::span<const std::int16_t> values, std::span<const std::string> heading) {
  std::string text;
  // A heading must hold no line feed, or its remainder would be read as values.
  for (const std::string& line : heading) text += "# " + line + "\n";
  for (const std::int16_t value : values) text += std::to_string(value) + "\n";
  return text;
}

}  // namespace convert
