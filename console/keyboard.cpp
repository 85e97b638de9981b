#include "console/console.h"
#include "pc/pc.h"

namespace console {
namespace {

constexpr std::size_t longest_reply = 255;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t esc = 27;

// The first field of a reply line: leading blanks, tabs and line feeds skipped; a
// quoted text up to its closing quote, or else everything up to the first comma.
std::string first_field(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

}  // namespace

std::string Console::poll_key() {
  check_break();
  const std::optional<pc::KeyStroke> key = next_key();
  if (!key) return {};
  if (key->character == 0) return std::string{'\0', static_cast<char>(key->scan_code)};
  return std::string(1, static_cast<char>(key->character));
}

void Console::drain_keys() {
  while (!poll_key().empty()) {
  }
}

void Console::erase_before_cursor() {
  pc::Screen& screen = pc_.screen();
  if (screen.cursor_column > 1) {
    --screen.cursor_column;
  } else if (screen.cursor_row > 1) {
    --screen.cursor_row;
    screen.cursor_column = pc::text_columns;
  }
  screen.cell(screen.cursor_row, screen.cursor_column) = {' ', static_cast<std::uint8_t>(colour_)};
  draw_cell(screen.cursor_row, screen.cursor_column);
  pc_.host().text_output("\b");
}

std::string Console::read_reply() {
  check_break();
  write_item("? ");
  pc::Screen& screen = pc_.screen();
  screen.cursor_visible = true;
  pc_.present();
  pc_.host().reply_wanted(pc_);
  std::string line;
  for (;;) {
    check_break();
    const std::optional<pc::KeyStroke> key = next_key();
    if (!key) continue;
    const bool takes_one_back =
        key->character == backspace || (key->character == 0 && key->scan_code == pc::scan::left);
    if (key->character == enter) break;
    if (takes_one_back) {
      if (!line.empty()) {
        line.pop_back();
        erase_before_cursor();
      }
    } else if (key->character == esc) {
      for (; !line.empty(); line.pop_back()) erase_before_cursor();
    } else if (key->character != 0 && line.size() < longest_reply) {
      // A Tab or a Ctrl letter is a character of the line like any other.
      line += static_cast<char>(key->character);
      put_character(static_cast<char>(key->character));
    }
    pc_.present();
  }
  screen.cursor_visible = false;
  start_new_row();
  pc_.present();
  return first_field(line);
}

}  // namespace console
