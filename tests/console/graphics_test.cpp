/*
 * Checks drawing in graphics mode: the viewport, plotted points, downward lines and text painted
 * as pixels. The tests call the console and then read single pixels and text rows back from the
 * rig's machine. Text is kept twice, as cells and as pixels, so clearing and scrolling have to
 * change both. The current point carries over from one drawing call to the next, which makes the
 * order of calls matter.
 */
#include <gtest/gtest.h>

#include "console/console_error.h"
#include "pc/font_cp437.h"
#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

TEST(Graphics, ViewportClipsMovesTheOriginAndDrawsItsBorderOutside) {
  ConsoleRig rig;
  rig.console.set_graphics_mode();
  rig.console.set_viewport(110, 60, 10, 20, 4);  // corners in either order
  EXPECT_EQ(rig.pixel(9, 19), 4);
  EXPECT_EQ(rig.pixel(111, 61), 4);
  EXPECT_EQ(rig.pixel(60, 19), 4);
  EXPECT_EQ(rig.pixel(10, 20), 0);
  rig.console.plot(0, 0, 12);
  rig.console.plot(100, 40, 13);
  // Coordinates count from the viewport's upper left corner, so (100, 40) was screen (110, 60),
  // the last pixel inside. One step further right lands on the border, which must keep colour 4.
  rig.console.plot(101, 40, 14);  // outside: not drawn
  rig.console.plot(-1, 0, 14);
  EXPECT_EQ(rig.pixel(10, 20), 12);
  EXPECT_EQ(rig.pixel(110, 60), 13);
  EXPECT_EQ(rig.pixel(111, 60), 4);
  EXPECT_EQ(rig.pixel(9, 20), 4);

  rig.console.clear_screen();  // fills the viewport only
  EXPECT_EQ(rig.pixel(110, 60), 0);
  EXPECT_EQ(rig.pixel(111, 60), 4);

  rig.console.set_viewport(0, 0, 639, 479, 2);  // the border falls off the screen
  EXPECT_EQ(rig.pixel(0, 0), 0);
}

TEST(Graphics, ClearScreenForgetsTheTextWhoseCellsTheViewportCovers) {
  ConsoleRig rig;
  rig.console.set_graphics_mode();
  rig.console.print_text("TOP");
  rig.console.locate(30, 1);
  rig.console.print_text("BOTTOM");
  rig.console.locate(15, 1);
  rig.console.print_text("MIDDLE");
  // The viewport leaves out pixel rows 0 and 479, the blank edges of rows 1 and 30.
  rig.console.set_viewport(0, 1, 639, 478, 0);
  // A text row is 16 pixels high, so this viewport covers rows 1 and 30 only in part. Their text
  // must go all the same.
  rig.console.clear_screen();
  EXPECT_EQ(rig.row(1), "");
  EXPECT_EQ(rig.row(15), "");
  EXPECT_EQ(rig.row(30), "");

  rig.console.print_text("KEPT");
  // Pixel rows 100 to 200 touch text rows 7 to 13 only, so row 1 survives the clear.
  rig.console.set_viewport(0, 100, 639, 200, 0);
  rig.console.clear_screen();
  EXPECT_EQ(rig.row(1), "KEPT");
}

TEST(Graphics, ViewportErrors) {
  ConsoleRig rig;
  // Must come before set_graphics_mode: a viewport is refused in text mode even when its corners
  // are good.
  EXPECT_EQ(error_number([&] { rig.console.set_viewport(0, 0, 10, 10, 1); }), error::argument_out_of_range);
  rig.console.set_graphics_mode();
  // No width, no height, then one corner off the screen on the left, right and bottom.
  const float bad[][4] = {{5, 0, 5, 10}, {0, 5, 10, 5}, {-1, 0, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480}};
  for (const auto& c : bad) {
    EXPECT_EQ(error_number([&] { rig.console.set_viewport(c[0], c[1], c[2], c[3], 1); }), error::argument_out_of_range)
        << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
  }
  EXPECT_EQ(error_number([&] { rig.console.plot(1, 1, 16); }), error::argument_out_of_range);
}

TEST(Graphics, DrawDownUsesItsOwnColourFromTheCurrentPoint) {
  ConsoleRig rig;
  rig.console.set_graphics_mode();
  rig.console.set_color(3);
  rig.console.plot(20.5f, 100);  // 20.5 rounds to 20
  EXPECT_EQ(rig.pixel(20, 100), 3);
  // Each line starts where the last one ended: 100 to 103, then 103 to 105. The start pixel is
  // painted too, so (20, 100) changes from 3 to 15.
  rig.console.draw_down(3);
  rig.console.draw_down(2);
  for (int y = 101; y <= 105; ++y) EXPECT_EQ(rig.pixel(20, y), 15) << y;
  EXPECT_EQ(rig.pixel(20, 100), 15);
  EXPECT_EQ(rig.pixel(20, 106), 0);

  // After a viewport the point is its centre.
  rig.console.set_viewport(100, 100, 200, 150, -1);
  // A length of 0 still paints one pixel, which shows where the current point is: (100+200)/2 =
  // 150 and (100+150)/2 = 125.
  rig.console.draw_down(0);
  EXPECT_EQ(rig.pixel(150, 125), 15);
}

TEST(Graphics, TextIsDrawnInTheGridAndRecordedInItsCells) {
  ConsoleRig rig;
  rig.console.set_graphics_mode();
  // Colours the top pixel line of the cell at row 2, column 2. The unlit pixels of the letter must
  // then turn 0, so printing paints the background as well.
  for (int x = 8; x < 16; ++x) rig.machine.screen().pixels[static_cast<std::size_t>(16 * 640 + x)] = 9;
  rig.console.set_color(14);
  rig.console.locate(2, 2);
  rig.console.print_text("A");
  EXPECT_EQ(rig.row(2), " A");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // A glyph is 16 bytes, one for each pixel line, with the leftmost pixel in the top bit.
      const bool lit = (pc::font_cp437['A' * 16 + static_cast<std::size_t>(y)] >> (7 - x)) & 1;
      EXPECT_EQ(rig.pixel(8 + x, 16 + y), lit ? 14 : 0) << x << "," << y;
    }
  }
  rig.console.locate(30, 1);
  rig.console.print_text("B");
  rig.console.new_line();  // scrolls the picture with the text
  EXPECT_EQ(rig.row(1), " A");
  EXPECT_EQ(rig.row(29), "B");
  EXPECT_EQ(rig.pixel(8 + 3, 4), rig.pixel(8 + 3, 16 + 4) == 0 ? 0 : 14);
}

}  // namespace
}  // namespace console::testing
