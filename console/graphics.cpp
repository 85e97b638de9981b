/*
 * Draws pixels into the screen memory of graphics mode. The viewport is kept in screen
 * coordinates, while the current point (point_x_, point_y_) is relative to its top left corner.
 * plot moves that point and draw_down draws on from it, and both clip through set_pixel. Changing
 * the mode or the viewport puts the point back in the centre. pc_.present() comes after the pixels
 * are written, once for a whole line or outline.
 */
#include <algorithm>

#include "console/console.h"
#include "console/console_error.h"
#include "console/integer_math.h"
#include "pc/pc.h"

namespace console {
namespace {

// draw_down has a colour of its own, which set_color does not change.
constexpr int draw_down_colour = 15;

}  // namespace

Console::Viewport Console::full_screen() { return {0, 0, pc::graphics_width - 1, pc::graphics_height - 1}; }

void Console::require_graphics() const {
  if (pc_.screen().mode != pc::VideoMode::Graphics) throw ConsoleError(error::argument_out_of_range);
}

void Console::require_colour(int colour) {
  if (colour < 0 || colour > 15) throw ConsoleError(error::argument_out_of_range);
}

// The result is relative to the viewport: with left 10 and right 20 the point is 5, which is
// screen column 15.
void Console::move_point_to_centre() {
  point_x_ = (viewport_.right - viewport_.left) / 2;
  point_y_ = (viewport_.bottom - viewport_.top) / 2;
}

void Console::set_pixel(int x, int y, int colour) {
  const int screen_x = viewport_.left + x;
  const int screen_y = viewport_.top + y;
  // Pixels outside the viewport are dropped silently, which also keeps the index inside the pixel
  // array.
  if (screen_x < viewport_.left || screen_x > viewport_.right || screen_y < viewport_.top ||
      screen_y > viewport_.bottom)
    return;
  pc_.screen().pixels[static_cast<std::size_t>(screen_y * pc::graphics_width + screen_x)] =
      static_cast<std::uint8_t>(colour);
}

void Console::set_graphics_mode() {
  check_break();
  pc::Screen& screen = pc_.screen();
  screen.mode = pc::VideoMode::Graphics;
  std::fill(screen.pixels.begin(), screen.pixels.end(), std::uint8_t{0});
  blank_text_grid();
  screen.cursor_row = 1;
  screen.cursor_column = 1;
  viewport_ = full_screen();
  move_point_to_centre();
  pc_.present();
}

void Console::set_viewport(float x1, float y1, float x2, float y2, int border) {
  check_break();
  require_graphics();
  // The corners may come in either order. to_integer sends halves to the even neighbour, so 10.5
  // becomes 10 and 11.5 becomes 12.
  const int left = std::min(to_integer(x1), to_integer(x2));
  const int right = std::max(to_integer(x1), to_integer(x2));
  const int top = std::min(to_integer(y1), to_integer(y2));
  const int bottom = std::max(to_integer(y1), to_integer(y2));
  // A viewport spans at least two pixels each way and lies wholly on the screen. border has only
  // an upper limit here because a negative one asks for no outline. The throw comes before
  // viewport_ changes, so the old viewport stays in force.
  if (left == right || top == bottom || left < 0 || top < 0 || right >= pc::graphics_width ||
      bottom >= pc::graphics_height || border > 15) {
    throw ConsoleError(error::argument_out_of_range);
  }
  viewport_ = {left, top, right, bottom};
  move_point_to_centre();
  if (border < 0) return;
  // The outline lies one pixel outside the viewport; what falls off the screen is lost.
  std::vector<std::uint8_t>& pixels = pc_.screen().pixels;
  const auto outline = [&](int x, int y) {
    if (x >= 0 && x < pc::graphics_width && y >= 0 && y < pc::graphics_height) {
      pixels[static_cast<std::size_t>(y * pc::graphics_width + x)] = static_cast<std::uint8_t>(border);
    }
  };
  // The horizontal runs include the four corners, so the vertical runs below cover only top to
  // bottom.
  for (int x = left - 1; x <= right + 1; ++x) {
    outline(x, top - 1);
    outline(x, bottom + 1);
  }
  for (int y = top; y <= bottom; ++y) {
    outline(left - 1, y);
    outline(right + 1, y);
  }
  pc_.present();
}

void Console::plot(float x, float y) { plot(x, y, colour_); }

void Console::plot(float x, float y, int colour) {
  check_break();
  require_graphics();
  require_colour(colour);
  // The point is stored even when it lies outside the viewport and nothing is drawn; draw_down
  // then starts from there.
  point_x_ = to_integer(x);
  point_y_ = to_integer(y);
  set_pixel(point_x_, point_y_, colour);
  pc_.present();
}

void Console::draw_down(float n) {
  check_break();
  require_graphics();
  const int end_y = point_y_ + to_integer(n);
  // Both ends are drawn: n = 5 sets six pixels, n = 0 sets one, and a negative n draws upwards.
  for (int y = std::min(point_y_, end_y); y <= std::max(point_y_, end_y); ++y) set_pixel(point_x_, y, draw_down_colour);
  point_y_ = end_y;
  pc_.present();
}

}  // namespace console
