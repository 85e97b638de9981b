// Comparing what a test got with a small expected-output file under tests/data/, with a
// unified diff of the two on failure. Run a test with FISTLAB_UPDATE_EXPECTED=1 to write
// what it got into its files instead, from the programs as they are.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// The file of tests/data/ with this name (a path relative to it).
std::filesystem::path test_data_file(const std::string& name);

// The differing lines of two texts in the unified form: hunks of "-expected" and
// "+actual" lines with three lines of context; control characters written as ^L, ^M,
// ^H, and a line's trailing blanks ended by a '$'. Empty for equal texts.
std::string unified_diff(std::string_view expected, std::string_view actual);

// Whether `actual` is the file's content; the failure carries the diff. For
// EXPECT_TRUE(matches_file(...)), so a failure names the test's own line.
::testing::AssertionResult matches_file(std::string_view actual, const std::string& name);

// The part of `text` from the start of the line holding the first `from` to the end of
// the line holding the first `to` after it; empty when `from` is missing, the rest of
// the text when `to` is.
std::string lines_between(std::string_view text, std::string_view from, std::string_view to);

// The part of `text` from the start of the line holding the first `from` to the end;
// empty when `from` is missing.
std::string lines_from(std::string_view text, std::string_view from);

}  // namespace test_support
