/*
 * Carries out a program's file commands on the host directory that stands for the DOS disk.
 * Commands that take a name record it in named_file_ before resolving it, so ending_error_file can
 * still report a name whose resolution failed. Reads, writes and closing go to the one shared
 * file_, and the formatted writes all pass through write_text, which makes the break check for
 * them.
 */
#include <unistd.h>

#include <system_error>

#include "console/console.h"
#include "console/console_error.h"
#include "console/dos_name.h"
#include "console/number_format.h"
#include "pc/pc.h"

namespace console {
namespace {

// DOS's read-only attribute is the write permission here. A rename ignores the mode of
// the file it replaces, and root may write anything, so the bits are looked at too.
bool is_read_only(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // A target that does not exist yet counts as writable, so replace_file can rename to a new name.
  if (ec || !std::filesystem::exists(status)) return false;
  return (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none ||
         ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::filesystem::path Console::disk_root() const { return pc_.config().current_directory; }

void Console::open_input(std::string_view name) {
  check_break();
  named_file_ = name;
  const std::filesystem::path path = resolve_dos_name(disk_root(), name);
  std::error_code ec;
  // With the error code given, a failed lookup does not throw; it yields false and ends as
  // file_not_found too.
  if (!std::filesystem::exists(path, ec)) throw ConsoleError(error::file_not_found);
  file_.open_input(path);
}

void Console::open_output(std::string_view name) {
  check_break();
  named_file_ = name;
  file_.open_output(resolve_dos_name(disk_root(), name));
}

void Console::create_output(std::string_view name) {
  check_break();
  named_file_ = name;
  file_.create_output(resolve_dos_name(disk_root(), name));
}

float Console::read_number() {
  check_break();
  return file_.read_number();
}

std::string Console::read_line() {
  check_break();
  return file_.read_line();
}

bool Console::at_end() {
  check_break();
  return file_.at_end();
}

void Console::write_text(std::string_view s) {
  check_break();
  file_.write(s);
}

void Console::write_number(float x) { write_text(free_format(x)); }

void Console::write_using(std::string_view pattern, float x) { write_text(using_format(pattern, x)); }

// Lines end in CR LF, as DOS text files do, whatever the host uses.
void Console::end_line() { write_text("\r\n"); }

void Console::close_file() {
  check_break();
  file_.close();
}

// There is a single file_, so closing all files is closing that one.
void Console::close_all() { close_file(); }

void Console::replace_file(std::string_view source, std::string_view target) {
  check_break();
  named_file_ = target;
  const std::filesystem::path from = resolve_dos_name(disk_root(), source);
  const std::filesystem::path to = resolve_dos_name(disk_root(), target);
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) throw ConsoleError(error::file_not_found);
  // Checked before the rename, so a refused target leaves both files as they were.
  if (std::filesystem::is_directory(to, ec) || is_read_only(to)) throw ConsoleError(error::path_file_access);
  std::filesystem::rename(from, to, ec);
  if (ec) throw ConsoleError(error::path_file_access);
}

// Gives a name only when the run ended on a file error and some command had named a file; the name
// is the last one recorded.
std::optional<std::string> Console::ending_error_file() const {
  if (!ending_error_ || !is_file_error(*ending_error_) || named_file_.empty()) return std::nullopt;
  try {
    return host_path(named_file_);
  } catch (const ConsoleError&) {
    return named_file_;  // a name that is no path on the disk, as typed
  }
}

// Works on the text of the path and does not require the file to exist; "a/../b" is shortened to
// "b" without following links.
std::string Console::host_path(std::string_view name) const {
  return std::filesystem::absolute(resolve_dos_name(disk_root(), name)).lexically_normal().string();
}

void Console::remove_file(std::string_view name) {
  check_break();
  named_file_ = name;
  const std::filesystem::path path = resolve_dos_name(disk_root(), name);
  std::error_code ec;
  // std::filesystem::remove would also delete an empty directory, so anything but a regular file
  // is turned away here as not found.
  if (!std::filesystem::is_regular_file(path, ec)) throw ConsoleError(error::file_not_found);
  // remove returns false without an error code when the file has vanished since the check, so both
  // results are tested.
  if (!std::filesystem::remove(path, ec) || ec) throw ConsoleError(error::path_file_access);
}

}  // namespace console
