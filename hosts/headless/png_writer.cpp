/*
 * Builds a PNG in memory from a palette picture: the signature, then header, palette, one chunk of
 * compressed rows and the end marker, in the order the format requires. encode_png lays out the
 * contents, zlib_stream compresses the rows, and put_chunk frames each part with its length and
 * checksum.
 */
#include "hosts/headless/png_writer.h"

#include <array>
#include <string_view>

#include "hosts/headless/zlib_stream.h"

namespace pc {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t bit_depth = 8;
constexpr std::uint8_t colour_type_palette = 3;
constexpr std::uint8_t filter_none = 0;

// Most significant byte first, as PNG stores its integers: 640 goes out as 00 00 02 80.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// CRC-32 as PNG and zlib define it (reflected, polynomial 0xEDB88320), a byte at a time.
std::uint32_t crc32_of(const std::uint8_t* bytes, std::size_t size) {
  // Filled once, at the first call: entry n is what the byte n leaves after eight single-bit
  // steps, so the loop below needs one lookup per byte.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// A chunk: length, tag, data, CRC-32 of tag and data.
void put_chunk(std::vector<std::uint8_t>& out, std::string_view tag, const std::vector<std::uint8_t>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  // Marks where the tag starts, since the checksum leaves out the length written before it.
  const std::size_t tag_at = out.size();
  out.insert(out.end(), tag.begin(), tag.end());
  out.insert(out.end(), data.begin(), data.end());
  put_u32(out, crc32_of(out.data() + tag_at, out.size() - tag_at));
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Picture& picture, PngCompression compression) {
  const auto width = static_cast<std::size_t>(picture.width);
  const auto height = static_cast<std::size_t>(picture.height);

  std::vector<std::uint8_t> header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  // The three zeros are the standard compression method, the standard filter method and no
  // interlacing.
  header.insert(header.end(), {bit_depth, colour_type_palette, 0, 0, 0});

  std::vector<std::uint8_t> palette;
  // Written in the order of palette_rgb, as a pixel's value is an index into it; 0xAA5500 goes out
  // as AA 55 00.
  for (std::uint32_t rgb : palette_rgb) {
    palette.insert(palette.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb)});
  }

  // Each row starts with its filter type.
  std::vector<std::uint8_t> rows;
  // One extra byte per row for the filter type: 640 by 480 pixels take 641 * 480 = 307,680 bytes.
  rows.reserve((width + 1) * height);
  for (std::size_t y = 0; y < height; ++y) {
    rows.push_back(filter_none);
    const auto first = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
    rows.insert(rows.end(), first, first + static_cast<std::ptrdiff_t>(width));
  }
  const std::vector<std::uint8_t> compressed = zlib_stream(rows, compression);

  std::vector<std::uint8_t> png(png_signature.begin(), png_signature.end());
  put_chunk(png, "IHDR", header);
  put_chunk(png, "PLTE", palette);
  put_chunk(png, "IDAT", compressed);
  put_chunk(png, "IEND", {});
  return png;
}

}  // namespace pc
