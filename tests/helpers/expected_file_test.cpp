// The diff a failed comparison with an expected file prints, and the parts of a
// transcript the comparisons cut.
#include "tests/support/expected_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::lines_between;
using test_support::lines_from;
using test_support::unified_diff;

TEST(UnifiedDiff, ShowsTheChangedLinesWithTheirContext) {
  struct Case {
    const char* what;
    std::string expected;
    std::string actual;
    std::string diff;
  };
  const Case cases[] = {
      {"equal texts", "a\nb\n", "a\nb\n", ""},
      {"one line changed, three lines of context", "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\nX\n6\n7\n8\n9\n",
       "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+X\n 6\n 7\n 8\n"},
      {"changes apart make two hunks", "a\n1\n2\n3\n4\n5\n6\n7\nb\n", "A\n1\n2\n3\n4\n5\n6\n7\nB\n",
       "@@ -1,4 +1,4 @@\n-a\n+A\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n 7\n-b\n+B\n"},
      {"a line added at the end", "a\n", "a\nb\n", "@@ -1,1 +1,2 @@\n a\n+b\n"},
      {"a missing last line end", "a\n", "a", "@@ -1,1 +1,1 @@\n-a\n+a (no line end)\n"},
      {"control characters and trailing blanks shown", "\fX \n", "\fX\n", "@@ -1,1 +1,1 @@\n-^LX $\n+^LX\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(unified_diff(c.expected, c.actual), c.diff) << c.what;
}

// Texts too long for the table of common lines still give every differing line.
TEST(UnifiedDiff, LongTextsDifferingThroughout) {
  std::string expected, actual;
  for (int i = 0; i < 3000; ++i) {
    expected += "e" + std::to_string(i) + "\n";
    actual += "a" + std::to_string(i) + "\n";
  }
  const std::string diff = unified_diff("same\n" + expected, "same\n" + actual);
  EXPECT_TRUE(diff.starts_with("@@ -1,3001 +1,3001 @@\n same\n-e0\n")) << diff.substr(0, 100);
  EXPECT_TRUE(diff.ends_with("+a2999\n")) << diff.substr(diff.size() - 100);
}

TEST(TranscriptParts, WholeLinesFromTheFirstMarkToTheNext) {
  const std::string text = "one\n? two\nthree\nfour five\nsix\n";
  struct Case {
    const char* from;
    const char* to;
    const char* part;
  };
  const Case cases[] = {
      {"two", "five", "? two\nthree\nfour five\n"},      // from the start of the line, to the end of the last
      {"two", "three\n", "? two\nthree\n"},              // a mark ending a line ends there
      {"two", "two", "? two\nthree\nfour five\nsix\n"},  // the end is searched after the start: none, the rest
      {"seven", "six", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_between(text, c.from, c.to), c.part) << c.from << " .. " << c.to;
  EXPECT_EQ(lines_from(text, "fiv"), "four five\nsix\n");
  EXPECT_EQ(lines_from(text, "seven"), "");
}

}  // namespace
