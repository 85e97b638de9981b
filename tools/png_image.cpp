/*
 * Decodes a PNG in three stages: a walk over the chunks gathers the header and the compressed
 * data, zlib inflates that into filtered rows, and a last pass undoes each row's filter. Rows are
 * restored top down and left to right, because a filter predicts a byte from neighbours already
 * restored. A palette image comes back as its indices, not as colours.
 */
#include "tools/png_image.h"

#include <zlib.h>

#include <cstdlib>
#include <string_view>

namespace tools {
namespace {

// The caller must make sure that four bytes exist from at. Each byte is widened to unsigned first,
// as a high byte of 0x80 or more would not fit a signed int once shifted by 24.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Gives the samples per pixel; 0 marks an unknown colour type, which readPng refuses.
int channelsOf(int colourType) {
  switch (colourType) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// Picks the neighbour nearest to left + up - upLeft. With 10, 20 and 12 the estimate is 18, the
// distances are 8, 2 and 6, and up wins. Ties go to left, then up; another order would restore
// wrong pixels.
std::uint8_t paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

}  // namespace

std::optional<PngImage> readPng(const std::vector<std::uint8_t>& png) {
  constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  // 33 bytes are the 8 of the signature plus a header chunk of 12 + 13.
  if (png.size() < 33 || std::string_view(reinterpret_cast<const char*>(png.data()), 8) != signature) {
    return std::nullopt;
  }
  PngImage image;
  std::vector<std::uint8_t> compressed;
  // A chunk is 12 bytes (length, tag, checksum) around its data.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = bigEndian(png, at);
    if (at + 12 + length > png.size()) return std::nullopt;
    const std::string_view tag(reinterpret_cast<const char*>(&png[at + 4]), 4);
    const std::size_t data = at + 8;
    if (tag == "IHDR") {
      image.width = static_cast<int>(bigEndian(png, data));
      image.height = static_cast<int>(bigEndian(png, data + 4));
      image.channels = channelsOf(png[data + 9]);
      // Only 8-bit samples without interlacing pass, so below one sample is one byte and rows lie
      // in order.
      if (png[data + 8] != 8 || image.channels == 0 || png[data + 12] != 0) return std::nullopt;
    } else if (tag == "IDAT") {
      // The chunks hold pieces of a single zlib stream, so they are joined before inflating.
      compressed.insert(compressed.end(), png.begin() + static_cast<std::ptrdiff_t>(data),
                        png.begin() + static_cast<std::ptrdiff_t>(data + length));
    }
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels);
  // Each row has a filter byte in front: an RGB image 10 wide takes 31 bytes a row.
  std::vector<std::uint8_t> filtered((stride + 1) * static_cast<std::size_t>(image.height));
  uLongf size = static_cast<uLongf>(filtered.size());
  // size goes in as the room available and comes out as the bytes written, so data too short for
  // the header's dimensions is refused as well.
  if (image.width <= 0 ||
      uncompress(filtered.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
      size != filtered.size()) {
    return std::nullopt;
  }
  const std::size_t bpp = static_cast<std::size_t>(image.channels);
  image.pixels.assign(stride * static_cast<std::size_t>(image.height), 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const std::uint8_t filter = filtered[y * (stride + 1)];
    const std::uint8_t* in = &filtered[y * (stride + 1) + 1];
    std::uint8_t* row = &image.pixels[y * stride];
    const std::uint8_t* above = y > 0 ? row - stride : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // Neighbours beyond the left edge or above the first row count as 0.
      const int left = x >= bpp ? row[x - bpp] : 0;
      const int up = above ? above[x] : 0;
      const int upLeft = above && x >= bpp ? above[x - bpp] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          // The sum is taken in int, so 200 and 100 average to 150 without wrapping.
          predicted = (left + up) / 2;
          break;
        case 4:
          predicted = paeth(left, up, upLeft);
          break;
        default:
          return std::nullopt;
      }
      // The addition wraps at 256, as the filters require: 250 plus a predicted 10 gives 4.
      row[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
  return image;
}

}  // namespace tools
