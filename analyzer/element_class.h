// The element classes of both code forms, marks first, each scale from the shortest
// class to the longest. International Morse leaves the long dashes and the element
// long space empty.
#pragma once

#include <array>
#include <cstddef>

namespace analyzer {

enum class ElementClass {
  Dot,
  Dash,
  LongDash,
  LongestDash,
  ElementSpace,
  ElementLongSpace,
  LetterSpace,
  WordSpace,
};

inline constexpr std::size_t elementClassCount = 8;

constexpr std::size_t index(ElementClass c) { return static_cast<std::size_t>(c); }

constexpr bool isMark(ElementClass c) { return c < ElementClass::ElementSpace; }

template <typename T>
using PerClass = std::array<T, elementClassCount>;

}  // namespace analyzer
