// The DOS-like console the six programs are written against: text and graphics
// output, keyboard, clock, ports, one text file at a time, event keys, program end.
// It stands on the emulated PC and knows nothing of the host behind it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "pc/pc.h"

namespace console {

class Console {
 public:
  explicit Console(pc::Pc& machine);

  pc::Pc& machine() { return pc_; }

  // Screen and text output.
  void set_graphics_mode();
  void clear_screen();
  void set_color(int foreground);
  void locate(int row, int column);
  int cursor_row() const;
  int cursor_column() const;
  void print_text(std::string_view s);
  void print_number(float x);
  void print_using(std::string_view pattern, float x);
  void new_line();
  void tab_to(int column);

  // Keyboard. poll_key never waits: "" for no key, one character for an ordinary
  // key, NUL and the scan code for an extended key.
  std::string poll_key();
  std::string read_reply();
  void drain_keys();

  // Clock and waiting.
  float seconds_since_midnight();
  std::string time_text();
  void set_time_text(std::string_view s);
  void wait_seconds(float seconds);
  void beep();
  // An empty counting loop of the given number of steps.
  void busy_delay(long steps);

  // Graphics, relative to the viewport; points outside it are not drawn.
  void set_viewport(float x1, float y1, float x2, float y2, int border);
  void plot(float x, float y);
  void plot(float x, float y, int colour);
  void draw_down(float n);

  // Ports.
  int port_in(int port);
  void port_out(int port, int value);
  // The timer-tick hook (runs at every tick of the system timer); empty removes it.
  void on_timer_tick(std::function<void()> handler);

  // Text files, file number 1 only. Names are resolved in the current directory of
  // the PC, ignoring case as DOS does.
  void open_input(std::string_view name);
  void open_output(std::string_view name);
  float read_number();
  std::string read_line();
  bool at_end();
  void write_text(std::string_view s);
  void write_number(float x);
  void write_using(std::string_view pattern, float x);
  void end_line();
  void close_file();
  void close_all();
  // Replaces (or creates) `target` with the file `source`, as one step.
  void replace_file(std::string_view source, std::string_view target);
  void list_files(std::string_view pattern);

  // Event keys: handlers for F1..F10, run at check_events when armed and pressed.
  void on_function_key(int n, std::function<void()> handler);
  void enable_function_key(int n);
  void check_events();

  // Closes all files, puts the screen back into its start-up mode, ends the program.
  [[noreturn]] void end_program();
  // What end_program and a break do to the machine, without the unwinding: main
  // calls it once the program has unwound.
  void restore_screen();

 private:
  pc::Pc& pc_;
};

// Console text helpers.
std::string spaces(int n);
std::string trim_left(std::string_view s);
std::string hex_text(long n);

}  // namespace console
