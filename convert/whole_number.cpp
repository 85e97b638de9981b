/*
 * Reads a signed decimal number that must fill the whole text, using std::from_chars, and limits
 * its size.
 */
#include "convert/whole_number.h"

#include <charconv>

namespace convert {

std::optional<long long> wholeNumber(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // from_chars accepts a minus itself, so "+-5" would otherwise pass as -5.
    if (text.starts_with('-')) return std::nullopt;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value > largestKeyTimeMs || value < -largestKeyTimeMs) return std::nullopt;
  return value;
}

}  // namespace convert
