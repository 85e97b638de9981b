/*
 * Prints a directory listing in DOS columns. list_files fetches the entries that match the
 * pattern, entry_text turns each into a fixed-width cell, and rows break before a cell would reach
 * the right edge. The free space follows on a line of its own.
 */
#include <filesystem>
#include <system_error>

#include "console/console.h"
#include "console/console_error.h"
#include "console/dos_name.h"
#include "console/number_format.h"
#include "pc/pc.h"

namespace console {
namespace {

// A cell is 8 + 1 + 3 + 6 = 18 characters, so with columns counted from 1 the cursor column plus
// 17 is where its last character lands.
constexpr int entry_room = 17;
constexpr std::size_t name_width = 8;
constexpr std::size_t extension_width = 3;

// Pads on the right only; longer text comes back uncut.
std::string padded(std::string_view s, std::size_t width) {
  std::string text(s);
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// One entry as DOS lists it: "NAME    .EXT" then "<DIR> " or six blanks.
std::string entry_text(const DosEntry& entry) {
  const std::size_t dot = entry.name.rfind('.');
  std::string text;
  if (dot == std::string::npos) {
    text = padded(entry.name, name_width) + "    ";
  } else {
    text = padded(std::string_view(entry.name).substr(0, dot), name_width) + "." +
           padded(std::string_view(entry.name).substr(dot + 1), extension_width);
  }
  return text + (entry.is_directory ? "<DIR> " : "      ");
}

}  // namespace

void Console::list_files(std::string_view pattern) {
  check_break();
  named_file_ = pattern;
  const std::vector<DosEntry> entries = matching_dos_entries(disk_root(), pattern);
  new_line();
  if (entries.empty()) throw ConsoleError(error::file_not_found);
  for (const DosEntry& entry : entries) {
    if (cursor_column() + entry_room >= pc::text_columns) new_line();
    print_text(entry_text(entry));
  }
  new_line();
  // A configured 0 means the host disk is asked; if that fails, 0 is printed.
  std::uint64_t bytes_free = pc_.config().bytes_free;
  if (bytes_free == 0) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(disk_root(), ec);
    if (!ec) bytes_free = space.available;
  }
  // free_format keeps 7 digits, so 1000000000 shows as " 1E+9 Bytes free".
  print_text(free_format(static_cast<float>(bytes_free)) + "Bytes free");
  new_line();
}

}  // namespace console
