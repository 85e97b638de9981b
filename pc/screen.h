// Screen memory of the emulated PC: the 80x25 text mode and the 640x480x16 graphics
// mode with its 80x30 text grid. The console writes it; the hosts show or capture it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

enum class VideoMode { Text, Graphics };

struct TextCell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t colour = 7;       // foreground colour index 0..15; the background is 0
};

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;
inline constexpr int graphics_text_rows = 30;
inline constexpr int graphics_width = 640;
inline constexpr int graphics_height = 480;
inline constexpr int cell_width = 8;
inline constexpr int cell_height = 16;

struct Screen {
  VideoMode mode = VideoMode::Text;
  // The text grid: rows() rows of 80 cells. In graphics mode it records what text was
  // written where (for the text captures); the picture itself is in `pixels`.
  std::array<TextCell, text_columns * graphics_text_rows> cells{};
  // Graphics mode only: 640x480 colour indices 0..15, row by row.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(graphics_width * graphics_height, 0);
  int cursor_row = 1;  // 1-based, as the console counts
  int cursor_column = 1;
  bool cursor_visible = false;  // shown while a reply is being typed

  int rows() const { return mode == VideoMode::Text ? text_rows : graphics_text_rows; }
  TextCell& cell(int row, int column) { return cells[(row - 1) * text_columns + (column - 1)]; }
  const TextCell& cell(int row, int column) const { return cells[(row - 1) * text_columns + (column - 1)]; }
};

// The screen as a user sees it: 640x400 for text mode, 640x480 for graphics,
// one colour index 0..15 per pixel, text drawn with the code page 437 font.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

Picture render_picture(const Screen& screen);

// Whether two screens show the same picture, cursor included.
bool same_picture(const Screen& a, const Screen& b);

// Draws the glyph of a text cell at its place, in its colour on black, into pixels of
// `width` pixels a row: a picture of the text grid or the graphics mode's screen.
void draw_glyph(std::span<std::uint8_t> pixels, int width, int row, int column, TextCell cell);

// The 16-colour palette as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> palette_rgb;

}  // namespace pc
