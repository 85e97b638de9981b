/*
 * Checks where printed text lands: wrapping, scrolling, tabs, cursor limits, colours and clearing.
 * Tests print through the console, then compare the screen rows, the cursor and the transcript.
 * Rows and columns count from 1, and the cursor leaves column 80 as soon as it is written, not at
 * the next character. row() trims trailing blanks, so blanks at the end of a row are visible in
 * the transcript alone.
 */
#include <gtest/gtest.h>

#include "console/console_error.h"
#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

TEST(TextOutput, TextThatDoesNotFitTheRowStartsOnTheNext) {
  struct Case {
    int column;
    std::size_t length;
    int row_after;
    int column_after;
  };
  // The last column used is column + length - 1: 71 and 10 give 80, 72 and 10 give 81. Text of 81
  // characters from column 5 fills 76 on the first row and leaves 5 for the next, so the cursor
  // ends at column 6.
  const Case cases[] = {
      {71, 10, 2, 1},   // exactly fills the row: the cursor wraps at once
      {72, 10, 2, 11},  // one too long: moved whole to the next row
      {1, 80, 2, 1},    // a whole row
      {5, 81, 2, 6},    // longer than a row: written where it is and wrapped
      {80, 1, 2, 1},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.console.locate(1, c.column);
    rig.console.print_text(std::string(c.length, 'x'));
    EXPECT_EQ(rig.console.cursor_row(), c.row_after) << c.column << " " << c.length;
    EXPECT_EQ(rig.console.cursor_column(), c.column_after) << c.column << " " << c.length;
  }
}

TEST(TextOutput, MovedTextLeavesTheRowAndTheTranscriptShowsEveryNewRow) {
  ConsoleRig rig;
  rig.console.print_text(std::string(75, 'a'));
  // From column 76 the eight characters would reach column 83, so the whole item moves to row 2
  // and its digits are not split.
  rig.console.print_number(123456.0f);  // " 123456 " is one item of 8 characters
  EXPECT_EQ(rig.row(1), std::string(75, 'a'));
  EXPECT_EQ(rig.row(2), " 123456");
  rig.console.new_line();
  rig.console.print_text(std::string(80, 'b'));
  rig.console.new_line();  // after a full row this leaves an empty one
  rig.console.print_text("c");
  EXPECT_EQ(rig.row(3), std::string(80, 'b'));
  EXPECT_EQ(rig.row(4), "");
  EXPECT_EQ(rig.row(5), "c");
  EXPECT_EQ(rig.host.transcript, std::string(75, 'a') + "\n 123456 \n" + std::string(80, 'b') + "\n\nc");
}

TEST(TextOutput, WritingBelowTheLastRowScrolls) {
  ConsoleRig rig;
  for (int i = 1; i <= 26; ++i) {
    rig.console.print_text("line " + std::to_string(i));
    if (i < 26) rig.console.new_line();
  }
  EXPECT_EQ(rig.row(1), "line 2");
  EXPECT_EQ(rig.row(25), "line 26");
  EXPECT_EQ(rig.console.cursor_row(), 25);

  rig.console.locate(25, 80);
  rig.console.print_text("z");  // column 80 of the last row scrolls at once
  // 7 characters, 72 blanks and the z make the full 80 columns, now one row higher.
  EXPECT_EQ(rig.row(24), "line 26" + std::string(72, ' ') + "z");
  EXPECT_EQ(rig.row(25), "");
  EXPECT_EQ(rig.console.cursor_row(), 25);
  EXPECT_EQ(rig.console.cursor_column(), 1);
}

TEST(TextOutput, TabToWritesBlanksAndStartsANewRowWhenPastTheColumn) {
  ConsoleRig rig;
  rig.console.print_text("abc");
  // Column 4 to column 10 takes six blanks. The later tabs ask for a column the cursor has passed,
  // so each starts a new row and writes blanks there from column 1.
  rig.console.tab_to(10);
  rig.console.print_text("d");
  rig.console.tab_to(5);
  rig.console.print_text("e");
  rig.console.tab_to(2);
  EXPECT_EQ(rig.row(1), "abc      d");
  EXPECT_EQ(rig.row(2), "    e");
  EXPECT_EQ(rig.console.cursor_column(), 2);
  EXPECT_EQ(rig.console.cursor_row(), 3);
  EXPECT_EQ(rig.host.transcript, "abc      d\n    e\n ");
}

TEST(TextOutput, LocateChecksTheRowsOfTheMode) {
  ConsoleRig rig;
  EXPECT_EQ(error_number([&] { rig.console.locate(25, 80); }), 0);
  // One step outside each limit of the 80 by 25 text screen. Graphics mode has 30 rows, so the row
  // limit must follow the current mode.
  for (const auto& at : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    EXPECT_EQ(error_number([&] { rig.console.locate(at.first, at.second); }), error::argument_out_of_range)
        << at.first << "," << at.second;
  }
  rig.console.set_graphics_mode();
  EXPECT_EQ(error_number([&] { rig.console.locate(30, 1); }), 0);
  EXPECT_EQ(error_number([&] { rig.console.locate(31, 1); }), error::argument_out_of_range);
}

TEST(TextOutput, ClearScreenBlanksAndHomesAndMarksTheTranscript) {
  ConsoleRig rig;
  rig.console.set_color(14);
  rig.console.print_text("hello");
  EXPECT_EQ(rig.machine.screen().cell(1, 1).colour, 14);
  rig.console.clear_screen();
  EXPECT_EQ(rig.row(1), "");
  EXPECT_EQ(rig.console.cursor_column(), 1);
  // Clearing adds a form feed to the transcript, so text printed before it is still on record.
  EXPECT_EQ(rig.host.transcript, "hello\f");
  EXPECT_EQ(error_number([&] { rig.console.set_color(16); }), error::argument_out_of_range);
}

TEST(TextOutput, ABreakEndsTheProgramAtTheNextOutput) {
  ConsoleRig rig;
  rig.machine.request_break();
  EXPECT_THROW(rig.console.print_text("x"), ProgramEnd);
  // The break is noticed before the text is written, so nothing of it reaches the transcript.
  EXPECT_EQ(rig.host.transcript, "");
}

TEST(TextHelpers, SpacesTrimAndHex) {
  EXPECT_EQ(spaces(3), "   ");
  EXPECT_EQ(trim_left("  a b "), "a b ");
  // 544 is 2 * 256 + 2 * 16. There are no leading zeros, yet 0 still gives one digit.
  EXPECT_EQ(hex_text(544), "220");
  EXPECT_EQ(hex_text(0), "0");
  EXPECT_EQ(hex_text(0xABCDEF), "ABCDEF");
  // A negative count must be caught before it becomes an unsigned length, where -1 would be the
  // largest one.
  EXPECT_EQ(error_number([] { spaces(-1); }), error::argument_out_of_range);
}

}  // namespace
}  // namespace console::testing
