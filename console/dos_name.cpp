#include "console/dos_name.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "console/console_error.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// Besides control characters, what a DOS name cannot hold (the separators and
// wildcards are dealt with on their own).
constexpr std::string_view rejected_characters = "\"<>|+,;=[]:";
constexpr std::string_view wildcards = "*?";

bool is_separator(char c) { return c == '\\' || c == '/'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// Compares in upper case first and falls back to the plain bytes, so names that differ only in
// case still have a fixed order: "README" sorts before "readme". find_entry relies on this to pick
// the same entry each time.
bool name_order(const std::string& a, const std::string& b) {
  const auto key = [](const std::string& s) {
    std::string k = s;
    std::transform(k.begin(), k.end(), k.begin(), upper);
    return k;
  };
  const std::string ka = key(a);
  const std::string kb = key(b);
  return ka != kb ? ka < kb : a < b;
}

// Whether a part of a name may hold * and ?: only the last part of a pattern.
enum class Wildcards { Refused, Allowed };

void check_characters(std::string_view part, Wildcards wildcards_allowed) {
  for (char c : part) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || rejected_characters.find(c) != std::string_view::npos ||
        (wildcards_allowed == Wildcards::Refused && wildcards.find(c) != std::string_view::npos)) {
      throw ConsoleError(error::bad_file_name);
    }
  }
}

// The names in a folder; hidden host files (a leading ".") are no DOS names.
std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error_code overloads a folder that cannot be read ends the loop instead of throwing,
  // and the names gathered so far are returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name.front() != '.') names.push_back(std::move(name));
  }
  // The host gives directory entries in no particular order.
  std::sort(names.begin(), names.end(), name_order);
  return names;
}

// The entry of `folder` called `part`: the exact name first, else the first one that
// differs only in case.
std::optional<std::string> find_entry(const fs::path& folder, std::string_view part) {
  std::error_code ec;
  // This test also finds a name with a leading ".", which folder_names leaves out.
  if (fs::exists(folder / std::string(part), ec)) return std::string(part);
  for (const std::string& name : folder_names(folder)) {
    if (same_ignoring_case(name, part)) return name;
  }
  return std::nullopt;
}

struct SplitName {
  fs::path folder;   // relative to the root
  std::string last;  // the last part, as typed
};

// Walks the folders of a typed name; each must exist.
SplitName split_name(const fs::path& root, std::string_view name, Wildcards wildcards_in_last) {
  // DOS pads names with blanks, so blanks typed after a name are no part of it.
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (is_separator(c)) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  check_characters(part, wildcards_in_last);

  SplitName split;
  for (const std::string& p : parts) {
    check_characters(p, Wildcards::Refused);
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      if (split.folder.empty()) throw ConsoleError(error::path_not_found);
      split.folder = split.folder.parent_path();
      continue;
    }
    const fs::path here = root / split.folder;
    const std::optional<std::string> found = find_entry(here, p);
    std::error_code ec;
    if (!found || !fs::is_directory(here / *found, ec)) throw ConsoleError(error::path_not_found);
    split.folder /= *found;
  }
  split.last = part;
  return split;
}

// Splits at the last dot: "A.B.C" gives "A.B" and "C". A name that ends in a dot gets an empty
// extension, the same as a name without one.
std::pair<std::string_view, std::string_view> name_and_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// Greedy match that backs up to the last "*" only: a later "*" can take over
// anything an earlier one would have matched, so no earlier choice is ever tried
// again and the time is at most the product of the two lengths, never exponential.
bool glob_matches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(text[t]))) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

fs::path resolve_dos_name(const fs::path& root, std::string_view name) {
  const SplitName split = split_name(root, name, Wildcards::Refused);
  if (split.last.empty() || split.last == "." || split.last == "..") throw ConsoleError(error::bad_file_name);
  const std::optional<std::string> found = find_entry(root / split.folder, split.last);
  return root / split.folder / found.value_or(split.last);
}

std::vector<DosEntry> matching_dos_entries(const fs::path& root, std::string_view pattern) {
  const SplitName split = split_name(root, pattern, Wildcards::Allowed);
  const std::string last = split.last.empty() ? "*.*" : split.last;
  const fs::path folder = root / split.folder;
  std::vector<DosEntry> entries;
  for (const std::string& name : folder_names(folder)) {
    if (!dos_pattern_matches(last, name)) continue;
    std::error_code ec;
    entries.push_back({name, fs::is_directory(folder / name, ec)});
  }
  return entries;
}

bool dos_pattern_matches(std::string_view pattern, std::string_view name) {
  const auto [pattern_name, pattern_extension] = name_and_extension(pattern);
  const auto [entry_name, entry_extension] = name_and_extension(name);
  return glob_matches(pattern_name, entry_name) && glob_matches(pattern_extension, entry_extension);
}

}  // namespace console
