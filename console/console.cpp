/*
 * Sets the console up on the machine and holds the ways a program ends. A break and end_program
 * both leave as a ProgramEnd exception, while restore_screen does the clean-up without throwing
 * one and can run again after the unwinding. The text helpers at the end use no console state.
 */
#include "console/console.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/console_error.h"
#include "pc/pc.h"

namespace console {

Console::Console(pc::Pc& machine)
    : pc_(machine),
      restore_(machine, file_),
      start_mode_(machine.screen().mode),
      viewport_(full_screen()),
      point_x_(pc::graphics_width / 2),
      point_y_(pc::graphics_height / 2) {}

void Console::check_break() const {
  if (!break_held_ && pc_.break_requested()) throw ProgramEnd{ProgramEnd::Reason::Break};
}

void Console::despite_break(const std::function<void()>& work) {
  // Keeping the earlier value lets calls nest: an inner one that returns must not release the hold
  // of the outer one. The catch below puts it back when work throws.
  const bool held = std::exchange(break_held_, true);
  try {
    work();
  } catch (...) {
    break_held_ = held;
    throw;
  }
  break_held_ = held;
}

void Console::end_program_after_error(int number) {
  ending_error_ = number;
  end_program();
}

void Console::tell_user(std::string_view line) { pc_.host().tell_user(line); }

void Console::end_program() {
  restore_screen();
  throw ProgramEnd{ProgramEnd::Reason::Ended};
}

void Console::restore_screen() {
  try {
    file_.close();
  } catch (const ConsoleError&) {
    // The program is over; a file it left half written cannot be reported to it.
  }
  restore_.remove_timer_tick();
  function_keys_ = {};
  pending_function_keys_.clear();
  pc::Screen& screen = pc_.screen();
  screen.cursor_visible = false;
  // Only a changed mode clears the screen, so the text of a program that stayed in the start-up
  // mode remains readable, also when this runs a second time.
  if (screen.mode != start_mode_) {
    screen.mode = start_mode_;
    blank_text_grid();
    std::fill(screen.pixels.begin(), screen.pixels.end(), std::uint8_t{0});
    screen.cursor_row = 1;
    screen.cursor_column = 1;
  }
  colour_ = 7;
  pc_.present();
}

void Console::show_error_line(int number) {
  ending_error_ = number;
  if (pc_.screen().cursor_column != 1) start_new_row();
  write_item("Error " + std::to_string(number));
  start_new_row();
  pc_.present();
}

std::string spaces(int n) {
  if (n < 0) throw ConsoleError(error::argument_out_of_range);
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string trim_left(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string hex_text(long n) {
  if (n < 0) throw ConsoleError(error::argument_out_of_range);
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::string text;
  // Tested at the end so that 0 still gives "0"; 26 gives "A" first and then "1A".
  do {
    text.insert(text.begin(), digits[static_cast<std::size_t>(n % 16)]);
    n /= 16;
  } while (n > 0);
  return text;
}

}  // namespace console
