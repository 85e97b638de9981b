// The 8x16 code page 437 font of the emulated video card, converted at build time.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// Row r of glyph c is font_cp437[c * 16 + r]; bit 7 is the leftmost pixel.
extern const std::array<std::uint8_t, 256 * 16> font_cp437;

}  // namespace pc
