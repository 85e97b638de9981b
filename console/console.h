// The DOS-like console the six programs are written against: text and graphics
// output, keyboard, clock, ports, one text file at a time, event keys, program end.
// It stands on the emulated PC and knows nothing of the host behind it.
//
// Every operation first looks for a break (Ctrl-C, Ctrl-Break, the window closed, the
// script at its end) and ends the program with ProgramEnd{Break} when there is one.
// Everything written to the screen also goes to the host's text output, in order:
// "\n" where a new row starts (new_line, the fitting rule and every wrap), "\f" at
// clear_screen, and during reply entry one "\b" for every typed character that
// Backspace, Left or Esc takes back (Esc sends one per character of the line).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/machine_restore.h"
#include "console/text_file.h"

// The program families see the PC only through the console.
namespace pc {
class Pc;
struct KeyStroke;
enum class VideoMode;
}  // namespace pc

namespace console {

class Console {
 public:
  explicit Console(pc::Pc& machine);

  // What the clean-up and the timer-tick hook may do while a break is pending.
  MachineRestore& restore() { return restore_; }

  // Screen and text output.
  void set_graphics_mode();
  void clear_screen();
  // Colours 0..15; anything else is error 5.
  void set_color(int foreground);
  void locate(int row, int column);
  int cursor_row() const;
  int cursor_column() const;
  void print_text(std::string_view s);
  void print_number(float x);
  void print_using(std::string_view pattern, float x);
  void new_line();
  // print_text, then new_line.
  void print_line(std::string_view s);
  // A column below 1 counts as 1, above 80 as 80.
  void tab_to(int column);

  // Keyboard. poll_key never waits: "" for no key, one character for an ordinary
  // key, NUL and the scan code for an extended key. An armed function key (see the
  // event keys) is held for check_events and never returned here.
  std::string poll_key();
  std::string read_reply();
  void drain_keys();

  // Clock and waiting.
  float seconds_since_midnight();
  std::string time_text();
  // Sets the emulated PC's time of day only; the host's clock is never touched.
  void set_time_text(std::string_view s);
  void wait_seconds(float seconds);
  void beep();
  // An empty counting loop of the given number of steps.
  void busy_delay(long steps);
  // Returns after the next tick of the system timer, the processor idle meanwhile.
  void wait_for_tick();

  // Graphics, relative to the viewport; points outside it are not drawn. Every one of
  // them is error 5 in text mode. A negative border draws no outline.
  void set_viewport(float x1, float y1, float x2, float y2, int border);
  void plot(float x, float y);
  void plot(float x, float y, int colour);
  void draw_down(float n);

  // Ports: 0..65535; the low byte of the value is written.
  int port_in(int port);
  void port_out(int port, int value);
  // The timer-tick hook (runs at every tick of the system timer); empty removes it.
  void on_timer_tick(std::function<void()> handler);

  // Text files, file number 1 only; opening a file closes the one that was open.
  // Names are resolved in the current directory of the PC, ignoring case as DOS
  // does; "\" and "/" both separate folders, and a leading one starts at that
  // directory, which ".." never leaves.
  void open_input(std::string_view name);
  void open_output(std::string_view name);
  // Opens a new file for output: error 58 when a file of that name exists.
  void create_output(std::string_view name);
  float read_number();
  std::string read_line();
  bool at_end();
  void write_text(std::string_view s);
  void write_number(float x);
  void write_using(std::string_view pattern, float x);
  void end_line();
  void close_file();
  void close_all();
  // Replaces (or creates) `target` with the file `source`, as one step. A read-only
  // target, like a folder, is refused with error 75 and left as it is.
  void replace_file(std::string_view source, std::string_view target);
  // Deletes a file (53 when there is none).
  void remove_file(std::string_view name);
  // Where a name is on the host's own disk, for what the user is told beside the screen.
  std::string host_path(std::string_view name) const;
  void list_files(std::string_view pattern);

  // Event keys: handlers for F1..F10, run at check_events when armed and pressed.
  void on_function_key(int n, std::function<void()> handler);
  void enable_function_key(int n);
  void check_events();

  // Closes all files, puts the screen back into its start-up mode, ends the program.
  [[noreturn]] void end_program();
  // What end_program and a break do to the machine, without the unwinding: main
  // calls it once the program has unwound. It also removes the timer-tick hook and
  // the event keys, whose handlers belong to the program that has gone.
  void restore_screen();
  // The line of an unhandled numbered error ("Error 53"), on a row of its own; it is
  // printed after the program has gone, so a pending break does not stop it.
  void show_error_line(int number);
  // Ends the program like end_program after it has shown an error it trapped itself.
  [[noreturn]] void end_program_after_error(int number);
  // The number of the error the program ended with, trapped or not; none for an end
  // without one.
  std::optional<int> ending_error() const { return ending_error_; }
  // The file an ending file error (52 to 76) concerns, on the host's disk: the one
  // the program named last, opening, creating, replacing, removing or listing.
  std::optional<std::string> ending_error_file() const;

  // A line for the terminal beside the screen (see pc::Host::tell_user).
  void tell_user(std::string_view line);
  // Runs `work` with a pending break held back until it returns: for the clean-up that
  // keeps what the break would lose. Nothing in it may wait for the user.
  void despite_break(const std::function<void()>& work);

 private:
  // The clipping rectangle of the graphics, in screen pixels, both ends included.
  struct Viewport {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  static Viewport full_screen();
  struct FunctionKey {
    std::function<void()> handler;
    bool armed = false;
  };

  void check_break() const;
  // Output without the break check: the error line after the program has unwound.
  void write_item(std::string_view s);
  void put_character(char c);
  void start_new_row();
  void scroll_up();
  void draw_cell(int row, int column);
  void blank_text_grid();
  // Reply entry: takes the character before the cursor off the screen.
  void erase_before_cursor();
  // The next key of the buffer, an armed function key set aside for check_events.
  std::optional<pc::KeyStroke> next_key();
  void require_graphics() const;
  // Error 5 for a colour outside 0..15 (set_color, plot).
  static void require_colour(int colour);
  void set_pixel(int x, int y, int colour);
  void move_point_to_centre();
  std::filesystem::path disk_root() const;

  pc::Pc& pc_;
  TextFile file_;
  MachineRestore restore_;
  pc::VideoMode start_mode_;
  int colour_ = 7;
  Viewport viewport_;
  // The current graphics point, relative to the viewport origin.
  int point_x_ = 0;
  int point_y_ = 0;
  std::array<FunctionKey, 10> function_keys_{};
  std::deque<int> pending_function_keys_;
  std::optional<int> ending_error_;
  std::string named_file_;  // the name of the last file operation, as the program gave it
  bool break_held_ = false;
};

// Console text helpers. spaces and hex_text are error 5 for a negative argument.
std::string spaces(int n);
std::string trim_left(std::string_view s);
std::string hex_text(long n);

}  // namespace console
