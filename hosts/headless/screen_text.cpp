/*
 * Copies the character cells of a screen, whose rows and columns count from 1, into lines of text,
 * with zero cells as blanks.
 */
#include "hosts/headless/screen_text.h"

namespace pc {

std::string screen_text(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string line;
    for (int column = 1; column <= text_columns; ++column) {
      const std::uint8_t c = screen.cell(row, column).character;
      line.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    // In an all-blank row nothing is found, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace pc
