/*
 * Writes pictures to PNG files through the headless host's encoder and turns PNG bytes back into
 * palette indices. Decoding first walks the chunks for the size and the compressed data, then
 * inflates that data in one go and strips each row's filter byte. It converts nothing: another
 * colour format or a filtered row gives nullopt.
 */
#include "tests/support/capture_png.h"

#include <zlib.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "hosts/headless/png_writer.h"

namespace test_support {
namespace {

// PNG numbers are big-endian: 00 00 02 80 reads as 640. The caller makes sure that four bytes
// remain at this position.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

}  // namespace

std::optional<pc::Picture> decode_capture_png(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t signature_size = 8;
  if (bytes.size() < signature_size) return std::nullopt;
  pc::Picture picture;
  std::vector<std::uint8_t> compressed;
  // A chunk is 12 bytes plus its data: length, tag and checksum take 4 each.
  for (std::size_t at = signature_size; at + 12 <= bytes.size();) {
    const std::uint32_t length = u32_at(bytes, at);
    if (at + 12 + length > bytes.size()) return std::nullopt;
    const std::string tag(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto data = bytes.begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (tag == "IHDR") {
      // Bytes 8 and 9 are the bit depth and colour type: 8-bit palette indices. Testing the length
      // first keeps both reads inside the chunk.
      if (length != 13 || data[8] != 8 || data[9] != 3) return std::nullopt;
      picture.width = static_cast<int>(u32_at(bytes, at + 8));
      picture.height = static_cast<int>(u32_at(bytes, at + 12));
    } else if (tag == "IDAT") {
      // The IDAT chunks together form one zlib stream, so they are joined before inflating.
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  const auto width = static_cast<std::size_t>(picture.width), height = static_cast<std::size_t>(picture.height);
  std::vector<std::uint8_t> rows((width + 1) * height);
  uLongf size = static_cast<uLongf>(rows.size());
  // uncompress sets size to what it really wrote, so a stream that ends early but cleanly is
  // caught by the comparison.
  if (width == 0 || uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
      size != rows.size()) {
    return std::nullopt;
  }
  for (std::size_t y = 0; y < height; ++y) {
    if (rows[y * (width + 1)] != 0) return std::nullopt;  // a filtered row: not one of ours
    const auto first = rows.begin() + static_cast<std::ptrdiff_t>(y * (width + 1) + 1);
    picture.pixels.insert(picture.pixels.end(), first, first + static_cast<std::ptrdiff_t>(width));
  }
  return picture;
}

void write_capture_png(const std::filesystem::path& file, const pc::Picture& picture) {
  std::filesystem::create_directories(file.parent_path());
  const std::vector<std::uint8_t> png = pc::encode_png(picture);
  // The temporary stream closes at the end of this statement, so the file is flushed before
  // returning.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace test_support
