/*
 * Turns an error number into words and builds from them the line that tells the user what ended a
 * program.
 */
#include "console/console_error.h"

namespace console {

std::string_view error_meaning(int number) {
  switch (number) {
    case error::argument_out_of_range:
      return "argument out of range";
    case error::overflow:
      return "overflow";
    case error::out_of_memory:
      return "out of memory";
    case error::division_by_zero:
      return "division by zero";
    case error::bad_file_number:
      return "no file open";
    case error::file_not_found:
      return "file not found";
    case error::bad_file_mode:
      return "bad file mode";
    case error::file_exists:
      return "file already exists";
    case error::disk_full:
      return "disk full";
    case error::input_past_end:
      return "input past the end of the file";
    case error::bad_file_name:
      return "bad file name";
    case error::path_file_access:
      return "path/file access error";
    case error::path_not_found:
      return "path not found";
    // Any other number still gets a text, so ending_error_text has something to print for every
    // number it is given.
    default:
      return "an error without a name";
  }
}

std::string ending_error_text(int number, const std::optional<std::string>& file) {
  std::string text = "error " + std::to_string(number) + ": " + std::string(error_meaning(number));
  // The caller decides whether a file is named, whatever the number: 61 without one gives "error
  // 61: disk full".
  if (file) text += ": " + *file;
  return text;
}

}  // namespace console
