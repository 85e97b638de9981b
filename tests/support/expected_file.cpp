/*
 * Compares a text with a stored file, reports the difference line by line, and cuts whole-line
 * pieces out of longer texts. matches_file either overwrites the stored file or reads it and, on a
 * mismatch, passes both texts to unified_diff. That splits them with lines_of, has edits turn the
 * two lists into one script of kept, removed and added lines, and prints the script in hunks
 * through shown. The lists and the script hold views into the two texts, which must outlive them.
 */
#include "tests/support/expected_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace test_support {
namespace {

constexpr std::size_t context_lines = 3;

// Lines with their line ends, so a missing last line end shows as a difference.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // The line end stays with its line: "a\nb" gives "a\n" and "b", and a text that ends in a line
    // end yields no empty line after it.
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

std::string shown(std::string_view line) {
  // Taken off before the loop, which would otherwise print it as ^J.
  const bool ends_line = line.ends_with('\n');
  if (ends_line) line.remove_suffix(1);
  std::string text;
  for (const char c : line) {
    // The cast keeps bytes from 0x80 up out of this branch where char is signed. Flipping bit 0x40
    // gives the caret form: 0x0D becomes ^M, 0x7F becomes ^?.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      text += '^';
      text += static_cast<char>(c ^ 0x40);
    } else {
      text += c;
    }
  }
  if (line.ends_with(' ')) text += '$';
  if (!ends_line) text += " (no line end)";
  return text;
}

enum class Edit { Keep, Remove, Add };

// The shortest edit from one list of lines to the other (longest common subsequence)
// between their common first and last lines. A middle too large for the table is
// shown whole, removed and added.
std::vector<std::pair<Edit, std::string_view>> edits(const std::vector<std::string_view>& from,
                                                     const std::vector<std::string_view>& to) {
  // In cells: 1999 changed lines on both sides make 2000 x 2000, which still fits.
  constexpr std::size_t largest_table = 4'000'000;
  std::size_t head = 0, tail = 0;
  while (head < from.size() && head < to.size() && from[head] == to[head]) ++head;
  // Stops short of the lines head has taken, so no line counts twice and n and m below cannot
  // wrap: for lists of two and one equal lines, head is 1 and tail stays 0.
  while (tail < from.size() - head && tail < to.size() - head &&
         from[from.size() - 1 - tail] == to[to.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t n = from.size() - head - tail, m = to.size() - head - tail;
  std::vector<std::pair<Edit, std::string_view>> script;
  for (std::size_t k = 0; k < head; ++k) script.emplace_back(Edit::Keep, from[k]);
  const std::span<const std::string_view> a(from.data() + head, n), b(to.data() + head, m);
  if ((n + 1) * (m + 1) > largest_table) {
    for (std::size_t i = 0; i < n; ++i) script.emplace_back(Edit::Remove, a[i]);
    for (std::size_t j = 0; j < m; ++j) script.emplace_back(Edit::Add, b[j]);
  } else {
    // common[i][j] is the length of the longest common subsequence of a from i on and b from j on.
    // The extra row and column of zeros stand for a list that has ended.
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    // Filled from the end backwards, since a cell needs its neighbours below and to the right.
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
      }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[i] == b[j]) {
        script.emplace_back(Edit::Keep, a[i++]);
        ++j;
      } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
        // Ties come here too, so a changed line prints its "-" before its "+".
        script.emplace_back(Edit::Remove, a[i++]);
      } else {
        script.emplace_back(Edit::Add, b[j++]);
      }
    }
  }
  for (std::size_t k = from.size() - tail; k < from.size(); ++k) script.emplace_back(Edit::Keep, from[k]);
  return script;
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The start of the line holding `at`.
std::size_t line_start(std::string_view text, std::size_t at) {
  // A position that is itself a line end gives the line after it: in "a\nb", position 1 gives 2.
  const std::size_t end_before = text.rfind('\n', at);
  return end_before == std::string_view::npos ? 0 : end_before + 1;
}

}  // namespace

std::filesystem::path test_data_file(const std::string& name) {
  return std::filesystem::path(FISTLAB_TEST_DATA_DIR) / name;
}

std::string unified_diff(std::string_view expected, std::string_view actual) {
  const auto script = edits(lines_of(expected), lines_of(actual));
  std::string diff;
  std::size_t at = 0;
  while (at < script.size()) {
    if (script[at].first == Edit::Keep) {
      ++at;
      continue;
    }
    // A hunk: this change and every change within twice the context of the last one.
    std::size_t begin = at >= context_lines ? at - context_lines : 0;
    std::size_t end = at;
    // The limit moves on with each change found. Up to six kept lines between two changes join
    // them in one hunk; with seven, the next hunk starts after this one's context has ended.
    for (std::size_t k = at; k < script.size() && k < end + 2 * context_lines + 1; ++k) {
      if (script[k].first != Edit::Keep) end = k + 1;
    }
    end = std::min(script.size(), end + context_lines);
    // Line numbers count from 1. A kept line advances both sides, a removed one only the expected
    // side, an added one only the actual side.
    std::size_t expected_line = 1, actual_line = 1;
    for (std::size_t k = 0; k < begin; ++k) {
      if (script[k].first != Edit::Add) ++expected_line;
      if (script[k].first != Edit::Remove) ++actual_line;
    }
    std::size_t expected_count = 0, actual_count = 0;
    for (std::size_t k = begin; k < end; ++k) {
      if (script[k].first != Edit::Add) ++expected_count;
      if (script[k].first != Edit::Remove) ++actual_count;
    }
    diff += "@@ -" + std::to_string(expected_line) + "," + std::to_string(expected_count) + " +" +
            std::to_string(actual_line) + "," + std::to_string(actual_count) + " @@\n";
    for (std::size_t k = begin; k < end; ++k) {
      const char mark = script[k].first == Edit::Keep ? ' ' : script[k].first == Edit::Remove ? '-' : '+';
      diff += mark + shown(script[k].second) + "\n";
    }
    at = end;
  }
  return diff;
}

::testing::AssertionResult matches_file(std::string_view actual, const std::string& name) {
  const std::filesystem::path file = test_data_file(name);
  // The variable only has to be set; its value is not looked at. Nothing is compared in this mode.
  if (std::getenv("FISTLAB_UPDATE_EXPECTED") != nullptr) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << actual;
    return ::testing::AssertionSuccess();
  }
  // Checked first because read_file gives an empty string for a file it cannot open, and an empty
  // output would then match a missing file.
  if (!std::filesystem::exists(file)) {
    return ::testing::AssertionFailure() << file.string() << " is missing; FISTLAB_UPDATE_EXPECTED=1 writes it";
  }
  const std::string expected = read_file(file);
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the output differs from " << file.string() << " (- expected, + actual):\n"
                                       << unified_diff(expected, actual);
}

std::string lines_between(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t found = text.find(from);
  if (found == std::string_view::npos) return "";
  const std::size_t begin = line_start(text, found);
  // Searched for only after the whole of `from`, so the same text can serve as both markers.
  const std::size_t last = text.find(to, found + from.size());
  if (last == std::string_view::npos) return std::string(text.substr(begin));
  // A `to` that ends in a line end must find that one, not the next line's. In "a\nb\nc\n" from
  // "a" to "b\n", the search starts at 3 and the piece is "a\nb\n".
  const std::size_t end = text.find('\n', last + to.size() - (to.ends_with('\n') ? 1 : 0));
  return std::string(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end + 1 - begin));
}

std::string lines_from(std::string_view text, std::string_view from) {
  const std::size_t found = text.find(from);
  if (found == std::string_view::npos) return "";
  return std::string(text.substr(line_start(text, found)));
}

}  // namespace test_support
