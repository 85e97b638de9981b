// DOS name resolution and pattern matching on any text (a name, a line end, a
// pattern) in a small tree: a resolved name never leaves the disk, every error is one
// of the file-name errors, and the match agrees with a plain dynamic-programming one.
#include <vector>

#include "console/console_error.h"
#include "console/dos_name.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path& tree() {
  static const fs::path root = [] {
    const fs::path made = fuzz::fresh_folder(fuzz::scratch_folder() / "dos-name");
    fs::create_directories(made / "Sub" / "Deeper");
    for (const fs::path file : {"AM-29.DAT", "am-rec.dat", "README", "Sub/IM-12.DAT", "Sub/Deeper/X.Y"}) {
      fuzz::write_file(made / file, "1");
    }
    return made;
  }();
  return root;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the whole of `text` matches `pattern` ("*" any run, "?" one character).
bool reference_glob(std::string_view pattern, std::string_view text) {
  std::vector<std::vector<char>> m(pattern.size() + 1, std::vector<char>(text.size() + 1, 0));
  m[0][0] = 1;
  for (std::size_t p = 1; p <= pattern.size(); ++p) {
    const char c = pattern[p - 1];
    m[p][0] = c == '*' && m[p - 1][0];
    for (std::size_t t = 1; t <= text.size(); ++t) {
      if (c == '*') {
        m[p][t] = m[p - 1][t] || m[p][t - 1];
      } else {
        m[p][t] = m[p - 1][t - 1] && (c == '?' || upper(c) == upper(text[t - 1]));
      }
    }
  }
  return m[pattern.size()][text.size()];
}

bool reference_match(std::string_view pattern, std::string_view name) {
  const auto split = [](std::string_view s) {
    const std::size_t dot = s.rfind('.');
    return dot == std::string_view::npos ? std::pair{s, std::string_view{}}
                                         : std::pair{s.substr(0, dot), s.substr(dot + 1)};
  };
  const auto [pn, pe] = split(pattern);
  const auto [nn, ne] = split(name);
  return reference_glob(pn, nn) && reference_glob(pe, ne);
}

bool file_name_error(int n) { return n == console::error::bad_file_name || n == console::error::path_not_found; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\n');
  const std::string_view name = text.substr(0, cut);
  const std::string_view pattern = cut == std::string_view::npos ? name : text.substr(cut + 1);
  const fs::path& root = tree();

  try {
    // The tree has no links, so the path's own parts say where it leads (and a part too
    // long for the file system needs no look at the disk).
    const fs::path inside = console::resolve_dos_name(root, name).lexically_normal().lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") fuzz::finding("a name resolved outside the disk");
  } catch (const console::ConsoleError& error) {
    if (!file_name_error(error.number())) fuzz::finding("an unexpected error resolving a name");
  }
  try {
    console::matching_dos_entries(root, pattern);
  } catch (const console::ConsoleError& error) {
    if (!file_name_error(error.number())) fuzz::finding("an unexpected error listing a pattern");
  }
  if (pattern.size() <= 64 && name.size() <= 64 &&
      console::dos_pattern_matches(pattern, name) != reference_match(pattern, name)) {
    fuzz::finding("the pattern match differs from the reference");
  }
  return 0;
}
