#include "tests/support/expected_picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pc/host/headless/png_writer.h"
#include "tests/support/expected_file.h"

namespace test_support {
namespace {

std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

void write_png(const std::filesystem::path& file, const pc::Picture& picture) {
  std::filesystem::create_directories(file.parent_path());
  const std::vector<std::uint8_t> png = pc::encode_png(picture);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Differing pixels bright red on a dimmed copy of the expected picture (blue where
// the sizes differ).
pc::Picture difference(const pc::Picture& expected, const pc::Picture& actual) {
  constexpr std::uint8_t differs = 12, dim = 8, same = 0;
  pc::Picture diff = actual;
  for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
    if (expected.width != actual.width || expected.height != actual.height) {
      diff.pixels[i] = 1;
    } else {
      diff.pixels[i] = expected.pixels[i] != actual.pixels[i] ? differs : expected.pixels[i] == 0 ? same : dim;
    }
  }
  return diff;
}

}  // namespace

std::optional<pc::Picture> decode_capture_png(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t signature_size = 8;
  if (bytes.size() < signature_size) return std::nullopt;
  pc::Picture picture;
  std::vector<std::uint8_t> compressed;
  for (std::size_t at = signature_size; at + 12 <= bytes.size();) {
    const std::uint32_t length = u32_at(bytes, at);
    if (at + 12 + length > bytes.size()) return std::nullopt;
    const std::string tag(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto data = bytes.begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (tag == "IHDR") {
      if (length != 13 || data[8] != 8 || data[9] != 3) return std::nullopt;
      picture.width = static_cast<int>(u32_at(bytes, at + 8));
      picture.height = static_cast<int>(u32_at(bytes, at + 12));
    } else if (tag == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  const auto width = static_cast<std::size_t>(picture.width), height = static_cast<std::size_t>(picture.height);
  std::vector<std::uint8_t> rows((width + 1) * height);
  uLongf size = static_cast<uLongf>(rows.size());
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

void expect_same_picture(const pc::Picture& actual, const std::string& name) {
  const std::filesystem::path file = test_data_file(name);
  if (std::getenv("FISTLAB_UPDATE_EXPECTED") != nullptr) {
    write_png(file, actual);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  const std::optional<pc::Picture> expected =
      decode_capture_png(std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}});
  if (!expected) {
    ADD_FAILURE() << file.string() << " is missing or not a capture; FISTLAB_UPDATE_EXPECTED=1 writes it";
    return;
  }
  if (expected->width == actual.width && expected->height == actual.height && expected->pixels == actual.pixels) return;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < std::min(expected->pixels.size(), actual.pixels.size()); ++i) {
    if (expected->pixels[i] != actual.pixels[i]) ++differing;
  }
  const std::filesystem::path out = std::filesystem::path(FISTLAB_BINARY_DIR) / "picture-differences" / name;
  const std::filesystem::path actual_file = out.parent_path() / (out.stem().string() + "-actual.png");
  const std::filesystem::path difference_file = out.parent_path() / (out.stem().string() + "-difference.png");
  write_png(actual_file, actual);
  write_png(difference_file, difference(*expected, actual));
  ADD_FAILURE() << "the picture differs from " << file.string() << ": " << expected->width << "x" << expected->height
                << " expected, " << actual.width << "x" << actual.height << " actual, " << differing
                << " pixels differ; see " << actual_file.string() << " and " << difference_file.string();
}

}  // namespace test_support
