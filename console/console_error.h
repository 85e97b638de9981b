// Numbered console errors and the end of a program, both as exceptions that unwind
// to the program's handler or to main.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace console {

namespace error {
inline constexpr int argument_out_of_range = 5;
inline constexpr int overflow = 6;
inline constexpr int out_of_memory = 7;  // more than a table can hold
inline constexpr int division_by_zero = 11;
inline constexpr int bad_file_number = 52;  // no file open for the operation
inline constexpr int file_not_found = 53;
inline constexpr int bad_file_mode = 54;  // reading a file open for output, or the reverse
inline constexpr int file_exists = 58;    // a new file asked for under a name that is taken
inline constexpr int disk_full = 61;      // a write that the disk did not take
inline constexpr int input_past_end = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int path_file_access = 75;  // a file that cannot be created, opened or replaced
inline constexpr int path_not_found = 76;
}  // namespace error

// Whether the error is about a file (52 to 76), so that the file is worth naming.
constexpr bool is_file_error(int number) { return number >= error::bad_file_number && number <= error::path_not_found; }

// What an error number means, in a few words for the terminal ("file not found"):
// the one table of meanings every front end and the report use.
std::string_view error_meaning(int number);

// An error that ended a program, for the terminal: "error 53: file not found:
// /home/me/kit/IM-UNITS.DTA", the file where there is one.
std::string ending_error_text(int number, const std::optional<std::string>& file);

class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(int number) : std::runtime_error("Error " + std::to_string(number)), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// Thrown by end_program and by a break (Ctrl-C, Ctrl-Break); caught only by main.
struct ProgramEnd {
  enum class Reason { Ended, Break };
  Reason reason = Reason::Ended;
};

}  // namespace console
