/*
 * Renders Screen contents with render_picture and checks single pixels of the resulting palette
 * image. Cells are addressed from 1 by row and column, pixels from 0 by x and y. Text mode draws
 * the cells with the font and gives 400 lines; graphics mode takes the pixel array and gives 480.
 */
#include "pc/screen.h"

#include <gtest/gtest.h>

#include "pc/font_cp437.h"

namespace pc {
namespace {

std::uint8_t pixel(const Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

TEST(ScreenPicture, TextModeDrawsEveryCellWithTheFont) {
  Screen screen;
  screen.cell(2, 3) = {'A', 14};
  screen.cell(25, 80) = {0xDB, 4};  // the full block fills the last cell
  const Picture picture = render_picture(screen);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  ASSERT_EQ(picture.pixels.size(), 640u * 400u);

  int lit = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Cell (2, 3) starts at x 16, y 16. A glyph is 16 bytes, one per line, with the leftmost
      // pixel in bit 0x80.
      const bool on = font_cp437['A' * 16 + y] & (0x80 >> x);
      EXPECT_EQ(pixel(picture, 16 + x, 16 + y), on ? 14 : 0) << x << "," << y;
      lit += on;
    }
  }
  // Guards against an empty glyph, which would match a blank picture.
  EXPECT_GT(lit, 10);
  EXPECT_EQ(pixel(picture, 639, 399), 4);
  EXPECT_EQ(pixel(picture, 632, 384), 4);
  EXPECT_EQ(pixel(picture, 0, 0), 0);
}

TEST(ScreenPicture, GraphicsModeShowsThePixelsAndTheCursorIsAnUnderline) {
  Screen screen;
  screen.mode = VideoMode::Graphics;
  screen.cell(1, 1) = {'X', 15};  // the grid only records text; the pixels are the picture
  screen.pixels[5 * 640 + 7] = 9;
  screen.pixels[479 * 640 + 639] = 12;
  Picture picture = render_picture(screen);
  ASSERT_EQ(picture.height, 480);
  EXPECT_EQ(pixel(picture, 7, 5), 9);
  EXPECT_EQ(pixel(picture, 639, 479), 12);
  EXPECT_EQ(pixel(picture, 3, 3), 0);

  screen.cursor_visible = true;
  screen.cursor_row = 30;
  screen.cursor_column = 2;
  screen.cell(30, 2).colour = 7;
  picture = render_picture(screen);
  for (int x = 8; x < 16; ++x) {
    // Row 30 starts at y 464 and column 2 at x 8; the cursor fills the last two of the cell's 16
    // lines in the cell's colour.
    EXPECT_EQ(pixel(picture, x, 29 * 16 + 13), 0);
    EXPECT_EQ(pixel(picture, x, 29 * 16 + 14), 7);
    EXPECT_EQ(pixel(picture, x, 29 * 16 + 15), 7);
  }
}

TEST(ScreenPicture, PaletteIsTheStandardSixteen) {
  EXPECT_EQ(palette_rgb[0], 0x000000u);
  EXPECT_EQ(palette_rgb[6], 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(palette_rgb[7], 0xAAAAAAu);
  EXPECT_EQ(palette_rgb[8], 0x555555u);
  EXPECT_EQ(palette_rgb[15], 0xFFFFFFu);
}

}  // namespace
}  // namespace pc
