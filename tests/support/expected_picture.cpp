/*
 * Checks a screen picture against a stored PNG by size and by palette index. matches_picture
 * either writes the stored file or decodes it and compares. On a mismatch it counts the differing
 * pixels, has difference draw them, and saves the actual picture and that drawing in the build
 * folder for the failure message to name.
 */
#include "tests/support/expected_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/capture_png.h"
#include "tests/support/expected_file.h"

namespace test_support {
namespace {

// Differing pixels bright red on a dimmed copy of the expected picture (blue where
// the sizes differ).
pc::Picture difference(const pc::Picture& expected, const pc::Picture& actual) {
  constexpr std::uint8_t differs = 12, dim = 8, same = 0;
  // The result takes its size from the actual picture; every pixel is then overwritten.
  pc::Picture diff = actual;
  for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
    // With other sizes an index no longer means the same place, and the expected pixels may be
    // fewer, so they are not read at all.
    if (expected.width != actual.width || expected.height != actual.height) {
      diff.pixels[i] = 1;
    } else {
      // Expected 7 and actual 7 give 8, expected 0 and actual 0 stay 0, and any mismatch gives 12.
      diff.pixels[i] = expected.pixels[i] != actual.pixels[i] ? differs : expected.pixels[i] == 0 ? same : dim;
    }
  }
  return diff;
}

}  // namespace

::testing::AssertionResult matches_picture(const pc::Picture& actual, const std::string& name) {
  const std::filesystem::path file = test_data_file(name);
  if (std::getenv("FISTLAB_UPDATE_EXPECTED") != nullptr) {
    write_capture_png(file, actual);
    return ::testing::AssertionSuccess();
  }
  // A missing file reads as no bytes, so it ends in the same failure as a file that does not
  // decode.
  std::ifstream in(file, std::ios::binary);
  const std::optional<pc::Picture> expected =
      decode_capture_png(std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}});
  if (!expected) {
    return ::testing::AssertionFailure() << file.string()
                                         << " is missing or not a capture; FISTLAB_UPDATE_EXPECTED=1 writes it";
  }
  // The sizes count as well: a 2x3 and a 3x2 picture can hold the same list of pixels.
  if (expected->width == actual.width && expected->height == actual.height && expected->pixels == actual.pixels) {
    return ::testing::AssertionSuccess();
  }
  std::size_t differing = 0;
  // Goes only as far as the shorter list; for unequal sizes the message's two sizes tell more than
  // this count.
  for (std::size_t i = 0; i < std::min(expected->pixels.size(), actual.pixels.size()); ++i) {
    if (expected->pixels[i] != actual.pixels[i]) ++differing;
  }
  // A folder in the name is kept: "a/b.png" leads to a/b-actual.png and a/b-difference.png.
  const std::filesystem::path out = std::filesystem::path(FISTLAB_BINARY_DIR) / "picture-differences" / name;
  const std::filesystem::path actual_file = out.parent_path() / (out.stem().string() + "-actual.png");
  const std::filesystem::path difference_file = out.parent_path() / (out.stem().string() + "-difference.png");
  write_capture_png(actual_file, actual);
  write_capture_png(difference_file, difference(*expected, actual));
  return ::testing::AssertionFailure() << "the picture differs from " << file.string() << ": " << expected->width << "x"
                                       << expected->height << " expected, " << actual.width << "x" << actual.height
                                       << " actual, " << differing << " pixels differ; see " << actual_file.string()
                                       << " and " << difference_file.string();
}

}  // namespace test_support
