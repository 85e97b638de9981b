// The element classes of both code forms, marks first, each scale from the shortest
// class to the longest. International Morse has no long dashes and no element long
// space; per-class data of those classes stays 0 for it.
#pragma once

#include <array>
#include <cstddef>

namespace morse {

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

// One value for each of the eight classes, indexed by the class.
template <typename T>
struct PerClass {
  std::array<T, elementClassCount> values{};

  T& operator[](ElementClass c) { return values[index(c)]; }
  const T& operator[](ElementClass c) const { return values[index(c)]; }
  friend bool operator==(const PerClass&, const PerClass&) = default;
};

}  // namespace morse
