/*
 * Turns screen memory into a picture of palette indices. Graphics mode copies the stored pixels,
 * while text mode paints the cell grid glyph by glyph; the cursor goes on last so that nothing
 * covers it. Rows and columns are 1-based and become pixel offsets by subtracting one and
 * multiplying by the cell size.
 */
#include "pc/screen.h"

#include <algorithm>

#include "pc/font_cp437.h"

namespace pc {

const std::array<std::uint32_t, 16> palette_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int cursor_first_scan_line = 14;  // the cursor is an underline in the cell's last two lines

void draw_cursor(Picture& picture, const Screen& screen) {
  if (screen.cursor_row < 1 || screen.cursor_row > screen.rows() || screen.cursor_column < 1 ||
      screen.cursor_column > text_columns) {
    return;
  }
  const std::uint8_t colour = screen.cell(screen.cursor_row, screen.cursor_column).colour & 0x0F;
  const int left = (screen.cursor_column - 1) * cell_width;
  const int top = (screen.cursor_row - 1) * cell_height;
  for (int y = cursor_first_scan_line; y < cell_height; ++y) {
    std::uint8_t* line = &picture.pixels[static_cast<std::size_t>((top + y) * picture.width + left)];
    // Colour 0 would vanish on the black background, so the cursor falls back to 7.
    std::fill(line, line + cell_width, colour == 0 ? std::uint8_t{7} : colour);
  }
}

}  // namespace

Picture render_picture(const Screen& screen) {
  Picture picture;
  picture.width = graphics_width;
  if (screen.mode == VideoMode::Graphics) {
    picture.height = graphics_height;
    picture.pixels = screen.pixels;
    // Forces the full 640x480 size whatever the screen held, since the cursor code indexes the
    // buffer by geometry alone.
    picture.pixels.resize(static_cast<std::size_t>(graphics_width * graphics_height), 0);
    for (std::uint8_t& pixel : picture.pixels) pixel &= 0x0F;
  } else {
    picture.height = text_rows * cell_height;
    picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
    for (int row = 1; row <= text_rows; ++row) {
      for (int column = 1; column <= text_columns; ++column) {
        draw_glyph(picture.pixels, picture.width, row, column, screen.cell(row, column));
      }
    }
  }
  if (screen.cursor_visible) draw_cursor(picture, screen);
  return picture;
}

bool same_picture(const Screen& a, const Screen& b) {
  const auto same_cell = [](const TextCell& x, const TextCell& y) {
    return x.character == y.character && x.colour == y.colour;
  };
  // The 307200 pixels are compared last, and only in graphics mode, as text mode does not draw
  // them.
  return a.mode == b.mode && a.cursor_visible == b.cursor_visible && a.cursor_row == b.cursor_row &&
         a.cursor_column == b.cursor_column && std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), same_cell) &&
         (a.mode == VideoMode::Text || a.pixels == b.pixels);
}

void draw_glyph(std::span<std::uint8_t> pixels, int width, int row, int column, TextCell cell) {
  const int left = (column - 1) * cell_width;
  const int top = (row - 1) * cell_height;
  const std::uint8_t colour = cell.colour & 0x0F;
  for (int y = 0; y < cell_height; ++y) {
    // The font holds 16 bytes per character, one per scan line: character 65 starts at byte 1040.
    const std::uint8_t bits = font_cp437[static_cast<std::size_t>(cell.character * cell_height + y)];
    const auto line = pixels.subspan(static_cast<std::size_t>((top + y) * width + left), cell_width);
    // Bit 7 is the leftmost pixel. Clear bits write 0, so drawing also erases what the cell showed
    // before.
    for (int x = 0; x < cell_width; ++x)
      line[static_cast<std::size_t>(x)] = (bits & (0x80 >> x)) ? colour : std::uint8_t{0};
  }
}

}  // namespace pc
