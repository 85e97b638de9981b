// Where two pictures differ, so that the window redraws only that part of itself.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

struct ChangedArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width == 0 || height == 0; }
};

// The smallest rectangle that holds every pixel where `before` and `after` differ: two
// pictures of the same size, `width` pixels a row. Empty when they are alike.
ChangedArea changed_area(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after, int width);

}  // namespace pc
