// The checks on a whole program run that the fuzz targets and the random runs share:
// what a folder held before and after, whether a file is a complete recording, and
// whether a screen shows an infinity or a NaN.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace run_checks {

// Every file under a folder, by its path relative to it, with its bytes and whether it
// can be written; folders as entries of their own (bytes empty).
struct FolderEntry {
  std::string bytes;
  bool is_folder = false;
  bool writable = true;
};
using FolderSnapshot = std::map<std::string, FolderEntry>;
FolderSnapshot snapshot(const std::filesystem::path& folder);

// "created NAME", "changed NAME", "removed NAME" for each difference, in name order.
std::vector<std::string> differences(const FolderSnapshot& before, const FolderSnapshot& after);

// Why the bytes are not a complete recording (a count, two speeds, the count's values
// as whole numbers in range, the last of them the closing 0, nothing after it but
// the line end), or nothing when they are one.
std::optional<std::string> incomplete_recording(std::string_view bytes);

// Whether a text shown on a screen holds an infinity or a NaN as the number formats
// write them.
bool shows_infinity_or_nan(std::string_view text);

}  // namespace run_checks
