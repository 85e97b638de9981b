// A PNG read back into its pixels, for the pictures the report writes, the screenshots
// a browser takes and the icon drawn for the window: 8-bit palette, grey, RGB and RGBA
// images, not interlaced.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tools {

struct PngImage {
  int width = 0;
  int height = 0;
  int channels = 0;                  // 1 for a palette or grey image, 3 for RGB, 4 for RGBA
  std::vector<std::uint8_t> pixels;  // rows top down, unfiltered
};

// Nothing for bytes that are no PNG of those kinds.
std::optional<PngImage> readPng(const std::vector<std::uint8_t>& png);

}  // namespace tools
