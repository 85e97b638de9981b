/*
 * Finds the rectangle by trimming equal rows from the top and the bottom, then widening the left
 * and right bounds over the rows between.
 */
#include "hosts/sdl/changed_area.h"

#include <algorithm>
#include <cstddef>

namespace pc {

ChangedArea changed_area(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after, int width) {
  const auto columns = static_cast<std::size_t>(width);
  const int rows = static_cast<int>(after.size() / columns);
  const auto row_of = [&](std::span<const std::uint32_t> picture, int y) {
    return picture.subspan(static_cast<std::size_t>(y) * columns, columns);
  };
  const auto row_differs = [&](int y) { return !std::ranges::equal(row_of(before, y), row_of(after, y)); };
  int top = 0;
  while (top < rows && !row_differs(top)) ++top;
  if (top == rows) return {};
  // Row `top` is known to differ, so the search upwards needs no bound of its own and stops at top
  // + 1 at the latest.
  int bottom = rows;
  while (!row_differs(bottom - 1)) --bottom;
  int left = width;
  int right = 0;
  for (int y = top; y < bottom; ++y) {
    const std::span<const std::uint32_t> was = row_of(before, y);
    const std::span<const std::uint32_t> is = row_of(after, y);
    const int first = static_cast<int>(std::ranges::mismatch(was, is).in1 - was.begin());
    // An equal row between two changed ones must be skipped, or the search for its last difference
    // would run past the row's start.
    if (first == width) continue;
    int last = width;
    while (was[static_cast<std::size_t>(last - 1)] == is[static_cast<std::size_t>(last - 1)]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  // `right` and `bottom` lie one past the last difference: changes at columns 3 and 7 give left 3,
  // right 8 and width 5.
  return {left, top, right - left, bottom - top};
}

}  // namespace pc
