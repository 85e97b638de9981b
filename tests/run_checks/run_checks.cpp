/*
 * Compares the states of a folder and judges recordings from their raw bytes. A caller takes one
 * snapshot before a run and one after it, and the comparison sets the two maps side by side. The
 * other two checks look only at the text they are given, and nothing is kept between calls.
 */
#include "tests/run_checks/run_checks.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "console/single_from_text.h"

namespace run_checks {
namespace fs = std::filesystem;

FolderSnapshot snapshot(const fs::path& folder) {
  FolderSnapshot entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    FolderEntry entry;
    entry.is_folder = it->is_directory(ec);
    // For root, access() grants writing whatever the mode says, so the owner's write bit must be
    // set as well.
    entry.writable = ::access(it->path().c_str(), W_OK) == 0 &&
                     (fs::status(it->path(), ec).permissions() & fs::perms::owner_write) != fs::perms::none;
    if (!entry.is_folder) {
      std::ifstream in(it->path(), std::ios::binary);
      entry.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    entries[fs::relative(it->path(), folder).string()] = std::move(entry);
  }
  return entries;
}

std::vector<std::string> differences(const FolderSnapshot& before, const FolderSnapshot& after) {
  std::vector<std::string> found;
  for (const auto& [name, entry] : after) {
    const auto was = before.find(name);
    if (was == before.end()) {
      found.push_back("created " + name);
    } else if (was->second.bytes != entry.bytes || was->second.is_folder != entry.is_folder ||
               was->second.writable != entry.writable) {
      found.push_back("changed " + name);
    }
  }
  // Removed names come from a second pass, so they follow all the created and changed ones.
  for (const auto& [name, entry] : before) {
    if (!after.contains(name)) found.push_back("removed " + name);
  }
  return found;
}

std::optional<std::string> incomplete_recording(std::string_view bytes) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find_first_of(" ,\r\n", at);
    const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
    // A run of separators adds no empty field: " 3\r\n 18.5, 15.2\r\n 120, -95, 0\r\n" gives six
    // fields, which fits a count of 3 plus 3.
    if (stop > at) fields.push_back(bytes.substr(at, stop - at));
    at = stop + 1;
  }
  if (fields.size() < 3) return "no count and speeds";
  const float count = console::single_from_text(fields[0]);
  // A NaN is refused here too, as it never equals its own floor, so the cast below gets a whole
  // number from 1 to 32767.
  if (count < 1 || count > 32767 || count != std::floor(count)) return "a count out of range";
  const std::size_t values = static_cast<std::size_t>(count);
  if (fields.size() != values + 3) return "a value count that differs from the count";
  for (std::size_t i = 3; i < fields.size(); ++i) {
    const float value = console::single_from_text(fields[i]);
    if (value != std::floor(value) || value < -32768 || value > 32767) return "a value out of range";
  }
  // With a count of at least 1, the last field is a value and not a speed.
  if (console::single_from_text(fields.back()) != 0) return "no closing 0";
  if (!bytes.ends_with("\r\n")) return "no line end after the closing 0";
  return std::nullopt;
}

bool shows_infinity_or_nan(std::string_view text) {
  return text.find("INF") != std::string_view::npos || text.find("NAN") != std::string_view::npos;
}

}  // namespace run_checks
