#include "hosts/headless/png_writer.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace pc {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t bit_depth = 8;
constexpr std::uint8_t colour_type_palette = 3;
constexpr std::uint8_t filter_none = 0;
constexpr int smallest_level = 9;
constexpr int zlib_window_bits = 15;
constexpr int zlib_memory_level = 8;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, tag, data, CRC-32 of tag and data.
void put_chunk(std::vector<std::uint8_t>& out, std::string_view tag, const std::vector<std::uint8_t>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t tag_at = out.size();
  out.insert(out.end(), tag.begin(), tag.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + tag_at, static_cast<uInt>(out.size() - tag_at));
  put_u32(out, static_cast<std::uint32_t>(crc));
}

// The rows as one zlib stream. The fastest form codes runs of one colour only, which is
// most of what a screen holds.
std::vector<std::uint8_t> deflated(std::vector<std::uint8_t>& rows, PngCompression compression) {
  const bool fastest = compression == PngCompression::Fastest;
  z_stream stream{};
  if (deflateInit2(&stream, fastest ? Z_BEST_SPEED : smallest_level, Z_DEFLATED, zlib_window_bits, zlib_memory_level,
                   fastest ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib could not start compressing a screen capture");
  }
  std::vector<std::uint8_t> compressed(deflateBound(&stream, static_cast<uLong>(rows.size())));
  stream.next_in = rows.data();
  stream.avail_in = static_cast<uInt>(rows.size());
  stream.next_out = compressed.data();
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int status = deflate(&stream, Z_FINISH);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("zlib could not compress a screen capture");
  return compressed;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Picture& picture, PngCompression compression) {
  const auto width = static_cast<std::size_t>(picture.width);
  const auto height = static_cast<std::size_t>(picture.height);

  std::vector<std::uint8_t> header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {bit_depth, colour_type_palette, 0, 0, 0});

  std::vector<std::uint8_t> palette;
  for (std::uint32_t rgb : palette_rgb) {
    palette.insert(palette.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb)});
  }

  // Each row starts with its filter type.
  std::vector<std::uint8_t> rows;
  rows.reserve((width + 1) * height);
  for (std::size_t y = 0; y < height; ++y) {
    rows.push_back(filter_none);
    const auto first = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
    rows.insert(rows.end(), first, first + static_cast<std::ptrdiff_t>(width));
  }
  const std::vector<std::uint8_t> compressed = deflated(rows, compression);

  std::vector<std::uint8_t> png(png_signature.begin(), png_signature.end());
  put_chunk(png, "IHDR", header);
  put_chunk(png, "PLTE", palette);
  put_chunk(png, "IDAT", compressed);
  put_chunk(png, "IEND", {});
  return png;
}

}  // namespace pc
