// Small helpers for the SVG and HTML the report writes as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// The text with &, <, >, " and ' escaped, for element content and attribute values.
std::string escapeMarkup(std::string_view text);

std::string base64(const std::vector<std::uint8_t>& bytes);

// A figure with a fixed number of decimals; "-" for one that is not finite.
std::string fixed(double value, int decimals);

}  // namespace report
