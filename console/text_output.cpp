/*
 * Writes text to the emulated screen and echoes it to the host. The print routines turn their
 * value into text and hand it to write_item, which sends it character by character to
 * put_character; that fills the cell under the cursor, draws the glyph in graphics mode and moves
 * on, through start_new_row and scroll_up at the edges. The screen's cursor and cells are the
 * shared state. Routines that change them from outside begin with check_break, and the picture is
 * presented once at the end of an operation, not per character.
 */
#include <algorithm>

#include "console/console.h"
#include "console/console_error.h"
#include "console/number_format.h"
#include "pc/pc.h"

namespace console {

void Console::blank_text_grid() { pc_.screen().cells.fill(pc::TextCell{}); }

void Console::clear_screen() {
  check_break();
  pc::Screen& screen = pc_.screen();
  if (screen.mode == pc::VideoMode::Text) {
    blank_text_grid();
  } else {
    // The viewport's edges are inclusive, hence the <= here and the + 1 in the width below.
    for (int y = viewport_.top; y <= viewport_.bottom; ++y) {
      std::fill_n(screen.pixels.begin() + y * pc::graphics_width + viewport_.left, viewport_.right - viewport_.left + 1,
                  std::uint8_t{0});
    }
    // A text cell whose middle the viewport covers has lost its glyph: the rows of a
    // glyph that may lie outside (the top and bottom pixel rows) are blank in the font.
    for (int row = 1; row <= pc::graphics_text_rows; ++row) {
      for (int column = 1; column <= pc::text_columns; ++column) {
        const int x = (column - 1) * pc::cell_width + pc::cell_width / 2;
        const int y = (row - 1) * pc::cell_height + pc::cell_height / 2;
        if (x >= viewport_.left && x <= viewport_.right && y >= viewport_.top && y <= viewport_.bottom) {
          screen.cell(row, column) = pc::TextCell{};
        }
      }
    }
    move_point_to_centre();
  }
  screen.cursor_row = 1;
  screen.cursor_column = 1;
  // The host gets no cells, only a character stream, so a form feed stands for the cleared screen
  // as a line feed does for a new row.
  pc_.host().text_output("\f");
  pc_.present();
}

void Console::set_color(int foreground) {
  check_break();
  require_colour(foreground);
  colour_ = foreground;
}

void Console::locate(int row, int column) {
  check_break();
  pc::Screen& screen = pc_.screen();
  if (row < 1 || row > screen.rows() || column < 1 || column > pc::text_columns) {
    throw ConsoleError(error::argument_out_of_range);
  }
  screen.cursor_row = row;
  screen.cursor_column = column;
}

int Console::cursor_row() const { return pc_.screen().cursor_row; }

int Console::cursor_column() const { return pc_.screen().cursor_column; }

void Console::scroll_up() {
  pc::Screen& screen = pc_.screen();
  const int rows = screen.rows();
  // The ranges overlap; a forward copy works because the destination begins before the source.
  std::copy(screen.cells.begin() + pc::text_columns, screen.cells.begin() + rows * pc::text_columns,
            screen.cells.begin());
  std::fill_n(screen.cells.begin() + (rows - 1) * pc::text_columns, pc::text_columns, pc::TextCell{});
  // In graphics mode the glyphs are also pixels, so the picture must move up by one cell height
  // together with the cells.
  if (screen.mode == pc::VideoMode::Graphics) {
    const int row_pixels = pc::graphics_width * pc::cell_height;
    std::copy(screen.pixels.begin() + row_pixels, screen.pixels.end(), screen.pixels.begin());
    std::fill(screen.pixels.end() - row_pixels, screen.pixels.end(), std::uint8_t{0});
  }
}

void Console::start_new_row() {
  pc::Screen& screen = pc_.screen();
  screen.cursor_column = 1;
  if (screen.cursor_row >= screen.rows()) {
    // A cursor below the last row is brought back to it, so the next character lands in the row
    // just blanked.
    screen.cursor_row = screen.rows();
    scroll_up();
  } else {
    ++screen.cursor_row;
  }
  pc_.host().text_output("\n");
}

void Console::draw_cell(int row, int column) {
  pc::Screen& screen = pc_.screen();
  if (screen.mode != pc::VideoMode::Graphics) return;
  pc::draw_glyph(screen.pixels, pc::graphics_width, row, column, screen.cell(row, column));
}

void Console::put_character(char c) {
  pc::Screen& screen = pc_.screen();
  pc_.charge(pc::Operation::ScreenWrite);
  screen.cell(screen.cursor_row, screen.cursor_column) = {static_cast<std::uint8_t>(c),
                                                          static_cast<std::uint8_t>(colour_)};
  draw_cell(screen.cursor_row, screen.cursor_column);
  pc_.host().text_output(std::string_view(&c, 1));
  // The wrap comes as soon as the last column is filled, so the cursor always stays on a real
  // cell. A text that ends exactly there has already begun the next row.
  if (screen.cursor_column >= pc::text_columns) {
    start_new_row();
  } else {
    ++screen.cursor_column;
  }
}

void Console::write_item(std::string_view s) {
  // Counts the cursor's own cell: in the last column there is still room for 1.
  const int room = pc::text_columns - pc_.screen().cursor_column + 1;
  // An item that does not fit in the rest of the row moves to the next row whole. One longer than
  // a full row could not fit there either, so it starts at the cursor and wraps in put_character.
  if (static_cast<int>(s.size()) > room && s.size() <= static_cast<std::size_t>(pc::text_columns)) start_new_row();
  for (char c : s) put_character(c);
  pc_.present();
}

void Console::print_text(std::string_view s) {
  check_break();
  write_item(s);
}

void Console::print_number(float x) { print_text(free_format(x)); }

void Console::print_using(std::string_view pattern, float x) { print_text(using_format(pattern, x)); }

void Console::new_line() {
  check_break();
  start_new_row();
  pc_.present();
}

void Console::print_line(std::string_view s) {
  print_text(s);
  new_line();
}

void Console::tab_to(int column) {
  check_break();
  // The loop below relies on this limit: the cursor never gets beyond text_columns, so a larger
  // target would never be reached.
  column = std::clamp(column, 1, pc::text_columns);
  // A column already passed is taken on the next row; the column the cursor is in needs nothing.
  if (pc_.screen().cursor_column > column) start_new_row();
  while (pc_.screen().cursor_column < column) put_character(' ');
  pc_.present();
}

}  // namespace console
