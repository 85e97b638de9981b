// The numbers of a recording file as a reader takes them, commas and line ends alike:
// the count, the two speeds, then the values.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<double> recording_numbers(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream fields(text);
  std::vector<double> numbers;
  for (double value = 0; fields >> value;) numbers.push_back(value);
  return numbers;
}

}  // namespace test_support
