// Reading back the screen captures of the headless machine in tests.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace pc::testing {

inline std::uint32_t png_word(const std::vector<std::uint8_t>& png, std::size_t at) {
  return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
}

inline int png_width(const std::vector<std::uint8_t>& png) { return static_cast<int>(png_word(png, 16)); }
inline int png_height(const std::vector<std::uint8_t>& png) { return static_cast<int>(png_word(png, 20)); }

// Inflates the picture rows back out of a PNG written by encode_png: each row is its
// filter byte and then one palette index per pixel.
inline std::vector<std::uint8_t> png_rows(const std::vector<std::uint8_t>& png) {
  std::vector<std::uint8_t> idat;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t size = png_word(png, at);
    if (std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) == "IDAT") {
      idat.insert(idat.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  png.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
    }
    at += 12 + size;
  }
  std::vector<std::uint8_t> rows(static_cast<std::size_t>((png_width(png) + 1) * png_height(png)));
  uLongf size = static_cast<uLongf>(rows.size());
  EXPECT_EQ(uncompress(rows.data(), &size, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
  EXPECT_EQ(size, rows.size());
  return rows;
}

}  // namespace pc::testing
