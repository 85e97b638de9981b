// The picture in a window of any size: the largest whole scale that fits, centred on
// black; below scale 2 the largest size that fits, smoothed in one step from the next
// whole scale. Read back from SDL's software renderer under the dummy driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "hosts/sdl/sdl_owned.h"
#include "hosts/sdl/sdl_window.h"
#include "pc/screen.h"

namespace {

struct SizeCase {
  const char* name;
  int window_width;
  int window_height;
  SDL_Rect picture;  // where the picture lands in the window
  int most_blurred;  // columns of the white-black edge that may be neither
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const SizeCase& value, std::ostream* out) { *out << value.name; }

class WindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

// A graphics screen, left half white, right half black.
pc::Screen half_white() {
  pc::Screen screen;
  screen.mode = pc::VideoMode::Graphics;
  screen.pixels.assign(static_cast<std::size_t>(pc::graphics_width) * pc::graphics_height, 0);
  for (int y = 0; y < pc::graphics_height; ++y) {
    for (int x = 0; x < pc::graphics_width / 2; ++x)
      screen.pixels[static_cast<std::size_t>(y * pc::graphics_width + x)] = 15;
  }
  return screen;
}

TEST_P(WindowSizeTest, PictureFillsTheLargestSizeThatFits) {
  const SizeCase& c = GetParam();
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  pc::SdlSubsystems video(SDL_INIT_VIDEO);
  pc::SdlWindow window("size", 1);
  window.show(half_white(), false);  // the graphics mode's own size first
  SDL_SetWindowSize(window.sdl_window(), c.window_width, c.window_height);
  window.show(half_white(), false);

  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(window.sdl_renderer(), &width, &height);
  ASSERT_EQ(width, c.window_width);
  ASSERT_EQ(height, c.window_height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
  ASSERT_EQ(SDL_RenderReadPixels(window.sdl_renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4), 0)
      << SDL_GetError();
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu; };
  const SDL_Rect& p = c.picture;
  const int middle_row = p.y + p.h / 2;
  // Black around the picture; the picture's own corners white (left) and black (right).
  if (p.x > 0) {
    EXPECT_EQ(at(p.x - 1, middle_row), 0u);
  }
  if (p.y > 0) {
    EXPECT_EQ(at(p.x + 1, p.y - 1), 0u);
  }
  EXPECT_EQ(at(p.x, p.y), 0xFFFFFFu);
  EXPECT_EQ(at(p.x, p.y + p.h - 1), 0xFFFFFFu);
  EXPECT_EQ(at(p.x + p.w / 4, middle_row), 0xFFFFFFu);
  if (p.x + p.w < width) {
    EXPECT_EQ(at(p.x + p.w, p.y), 0u);
  }
  if (p.y + p.h < height) {
    EXPECT_EQ(at(p.x, p.y + p.h), 0u);
  }
  // Sharp pixels: the edge between the halves is blurred over at most this many columns.
  int blurred = 0;
  for (int x = p.x; x < p.x + p.w; ++x) {
    const std::uint32_t colour = at(x, middle_row);
    if (colour != 0 && colour != 0xFFFFFFu) ++blurred;
  }
  EXPECT_LE(blurred, c.most_blurred);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         ::testing::Values(SizeCase{"WholeScale", 1400, 1000, {60, 20, 1280, 960}, 0},
                                           SizeCase{"Scale1", 640, 480, {0, 0, 640, 480}, 0},
                                           SizeCase{"JustOver1", 700, 500, {16, 0, 667, 500}, 2},
                                           // A 1366 x 768 laptop's screen: 1.6 times, from scale 2.
                                           SizeCase{"Laptop", 1366, 768, {171, 0, 1024, 768}, 2},
                                           SizeCase{"Smaller", 320, 300, {0, 30, 320, 240}, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
