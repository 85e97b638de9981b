// The kit's icon, drawn at build time from packaging/fistlab.svg, for the window's
// title bar and the desktop's task switcher.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

constexpr int window_icon_size = 64;
// 0xAARRGGBB, rows top down.
extern const std::array<std::uint32_t, window_icon_size * window_icon_size> window_icon_argb;

}  // namespace pc
