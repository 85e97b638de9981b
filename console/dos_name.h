// DOS file names on the emulated disk: a name is used as typed, "\" and "/" both
// separate folders, a name matches an existing entry ignoring case, and blanks after
// a name are dropped.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The host path for a typed name, relative to the disk's root directory. The folders
// must exist (error 76); the last part is the existing entry that matches it ignoring
// case, or the name as typed when there is none. An empty name, an empty last part or
// a character DOS rejects is error 64.
std::filesystem::path resolve_dos_name(const std::filesystem::path& root, std::string_view name);

struct DosEntry {
  std::string name;
  bool is_directory = false;
};

// The entries of the folder named in `pattern` whose names match its last part
// ("AM-*.DAT"), sorted by name. An empty pattern means "*.*".
std::vector<DosEntry> matching_dos_entries(const std::filesystem::path& root, std::string_view pattern);

// Wildcard match of one name, ignoring case: "*" stands for any run of characters and
// "?" for one, in the name part and the extension separately; a pattern without "."
// matches only names without an extension.
bool dos_pattern_matches(std::string_view pattern, std::string_view name);

}  // namespace console
