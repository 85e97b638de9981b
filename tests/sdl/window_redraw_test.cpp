// A window that draws only what changed shows, pixel for pixel, what drawing the whole
// frame shows: after a blink, a changed line, a new mode, a new size, and an expose.
// Read back from SDL's software renderer under the dummy driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/sdl/changed_area.h"
#include "hosts/sdl/sdl_owned.h"
#include "hosts/sdl/sdl_window.h"
#include "pc/screen.h"

namespace {

struct AreaCase {
  const char* name;
  std::vector<int> changed;  // indices of the pixels that differ
  pc::ChangedArea area;
};

void PrintTo(const AreaCase& value, std::ostream* out) { *out << value.name; }

class ChangedAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ChangedAreaTest, HoldsEveryChangedPixel) {
  constexpr int width = 5;
  const std::vector<std::uint32_t> before(width * 4, 7);
  std::vector<std::uint32_t> after = before;
  for (int i : GetParam().changed) after[static_cast<std::size_t>(i)] = 8;
  const pc::ChangedArea got = pc::changed_area(before, after, width);
  const pc::ChangedArea& want = GetParam().area;
  EXPECT_EQ(got.empty(), want.empty());
  if (!want.empty()) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ChangedAreaTest,
                         ::testing::Values(AreaCase{"Alike", {}, {}}, AreaCase{"FirstPixel", {0}, {0, 0, 1, 1}},
                                           AreaCase{"LastPixel", {19}, {4, 3, 1, 1}},
                                           // the right end of one row, the left of the next
                                           AreaCase{"AcrossRows", {9, 10}, {0, 1, 5, 2}},
                                           AreaCase{"FarCorners", {3, 16}, {1, 0, 3, 4}},
                                           AreaCase{"MiddleColumn", {7, 12}, {2, 1, 1, 2}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A text screen of letters, with the cursor on row 3 (or a graphics screen of stripes).
pc::Screen letters(pc::VideoMode mode = pc::VideoMode::Text) {
  pc::Screen screen;
  screen.mode = mode;
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    screen.cells[i] = {static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(1 + i % 15)};
  }
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>(i / 640 % 16);
  screen.cursor_visible = true;
  screen.cursor_row = 3;
  screen.cursor_column = 7;
  return screen;
}

// One frame shown, and whether the cursor is lit in it.
struct Shown {
  pc::Screen screen;
  bool lit = true;
};

struct RedrawCase {
  const char* name;
  int window_width;
  int window_height;
  std::function<std::vector<Shown>()> frames;
};

void PrintTo(const RedrawCase& value, std::ostream* out) { *out << value.name; }

std::vector<std::uint32_t> window_pixels(pc::SdlWindow& window) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(window.sdl_renderer(), &width, &height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
  EXPECT_EQ(SDL_RenderReadPixels(window.sdl_renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4), 0)
      << SDL_GetError();
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

class WindowRedrawTest : public ::testing::TestWithParam<RedrawCase> {
 protected:
  // The driver is named before SDL starts: else SDL tries the desktop's drivers first,
  // and what their libraries keep is left behind when SDL unloads them.
  static Uint32 dummy_video() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    return SDL_INIT_VIDEO;
  }
  pc::SdlSubsystems video_{dummy_video()};
};

TEST_P(WindowRedrawTest, ShowsWhatAWholeFrameShows) {
  const RedrawCase& c = GetParam();
  const std::vector<Shown> frames = c.frames();
  pc::SdlWindow window("redraw", 1);
  window.show(frames.front().screen, frames.front().lit);
  SDL_SetWindowSize(window.sdl_window(), c.window_width, c.window_height);
  for (const Shown& frame : frames) window.show(frame.screen, frame.lit);

  // A new mode sizes the window anew: the whole frame is drawn at the size it ended at.
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(window.sdl_renderer(), &width, &height);
  pc::SdlWindow whole("whole", 1);
  whole.show(frames.back().screen, frames.back().lit);
  SDL_SetWindowSize(whole.sdl_window(), width, height);
  whole.show(frames.back().screen, frames.back().lit);
  EXPECT_EQ(window_pixels(window), window_pixels(whole));
}

std::vector<Shown> blinks() { return {{letters(), true}, {letters(), false}, {letters(), true}, {letters(), false}}; }

std::vector<Shown> typed_line() {
  pc::Screen typed = letters();
  for (int column = 10; column <= 30; ++column) typed.cell(24, column) = {'x', 14};
  typed.cursor_row = 24;
  typed.cursor_column = 31;
  return {{letters(), true}, {letters(), true}, {typed, true}};
}

std::vector<Shown> new_mode() {
  pc::Screen graphics = letters(pc::VideoMode::Graphics);
  pc::Screen plotted = graphics;
  plotted.pixels[640 * 479 + 639] = 15;
  return {{letters(), true}, {graphics, false}, {plotted, false}};
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowRedrawTest,
                         ::testing::Values(RedrawCase{"BlinkAtScale1", 640, 400, blinks},
                                           RedrawCase{"BlinkAtScale2WithMargins", 1400, 1000, blinks},
                                           RedrawCase{"BlinkSmoothed", 700, 500, blinks},
                                           RedrawCase{"TypedLine", 1400, 1000, typed_line},
                                           RedrawCase{"TextThenGraphics", 1400, 1000, new_mode}),
                         [](const auto& test) { return std::string(test.param.name); });

// A pixel of the window's surface changed behind the window's back: kept by a blink,
// which draws only the cursor's cell, and drawn over after the window was exposed.
TEST_F(WindowRedrawTest, ExposedWindowIsDrawnWhole) {
  pc::SdlWindow window("exposed", 2);
  window.show(letters(), true);
  window.show(letters(), true);
  const std::vector<std::uint32_t> drawn = window_pixels(window);
  SDL_Surface* surface = SDL_GetWindowSurface(window.sdl_window());
  ASSERT_NE(surface, nullptr);
  static_cast<std::uint32_t*>(surface->pixels)[0] ^= 0xFFFFFFu;
  const std::vector<std::uint32_t> stale = window_pixels(window);
  ASSERT_NE(stale, drawn);

  window.show(letters(), false);
  window.show(letters(), true);
  EXPECT_EQ(window_pixels(window), stale);

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = window.id();
  SDL_PushEvent(&exposed);
  window.show(letters(), true);
  EXPECT_EQ(window_pixels(window), drawn);
}

}  // namespace
