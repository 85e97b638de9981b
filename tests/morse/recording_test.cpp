/*
 * Checks the recording file in both directions: the exact text that saving writes and what loading
 * makes of it. The file holds a count, two speeds and then signed durations, positive for marks
 * and negative for spaces, with a closing 0. Saving fits each value to its field, while loading
 * accepts looser layouts but stops at the count. Broken files must raise their own error and leave
 * the console able to load the next file.
 */
#include "morse/recording.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "console/console_error.h"
#include "tests/morse/file_machine.h"

namespace morse {
namespace {

using Values = std::vector<std::int16_t>;

// Marks and spaces alternate and every value differs, as in 100, -101, 102, so a value that is
// lost or out of place shows up in the comparison.
Values firstValues(int n) {
  Values values;
  for (int i = 0; i < n; ++i) values.push_back(static_cast<std::int16_t>(i % 2 == 0 ? 100 + i : -(100 + i)));
  return values;
}

// Joins the values from "from" up to but not including "to", five wide, with commas between them
// and none at the end, so the caller can add the closing value or a line end.
std::string dataLine(const Values& values, std::size_t from, std::size_t to) {
  std::string line;
  // The widest 16-bit value, -32768, takes six characters and the terminator, which fits.
  char field[8];
  for (std::size_t i = from; i < to; ++i) {
    std::snprintf(field, sizeof field, "%5d", values[i]);
    line += field;
    line += i + 1 < to ? "," : "";
  }
  return line;
}

TEST(Recording, WritesTheLayoutAndReadsItBack) {
  const Values example = {120, -95, 118, -101, 355, -98, 121, -310, 117, -99, 342, -290, 119, -612};
  const Values eleven = firstValues(11);
  const Values twelve = firstValues(12);
  struct Case {
    const char* what;
    float characterSpeed, wordSpeed;
    Values values;
    std::string file;
  };
  // The count includes the closing 0, so eleven values give 12. A line holds twelve fields: after
  // eleven values the 0 takes the twelfth, after twelve it needs a new line. The speed 18.25 is
  // exact in binary and shows that a tie is rounded up to 18.3.
  const Case cases[] = {
      {"no data, never measured", 0, 0, {}, " 1 \r\n  0.0,  0.0\r\n    0\r\n"},
      {"eleven values: the closing value ends the data line", 20, 18.25f, eleven,
       " 12 \r\n 20.0, 18.3\r\n" + dataLine(eleven, 0, 11) + ",    0\r\n"},
      {"twelve values: the closing value on a line of its own", 20, 18, twelve,
       " 13 \r\n 20.0, 18.0\r\n" + dataLine(twelve, 0, 12) + "\r\n    0\r\n"},
      {"fourteen values", 18.5f, 15.2f, example,
       " 15 \r\n 18.5, 15.2\r\n"
       "  120,  -95,  118, -101,  355,  -98,  121, -310,  117,  -99,  342, -290\r\n"
       "  119, -612,    0\r\n"},
  };
  for (const Case& c : cases) {
    FileMachine machine;
    saveRecording(machine.console(), "AM-REC.DAT", c.characterSpeed, c.wordSpeed, c.values);
    EXPECT_EQ(machine.readFile("AM-REC.DAT"), c.file) << c.what;

    const Recording loaded = loadRecording(machine.console(), "AM-REC.DAT");
    // Loaded durations start with an extra 0 at index 0, so the values from the file sit at 1 to
    // count and the closing 0 is at index count.
    Values expected = {0};
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    expected.push_back(0);
    EXPECT_EQ(loaded.count, static_cast<int>(c.values.size()) + 1) << c.what;
    EXPECT_EQ(loaded.durations, expected) << c.what;
    // The file keeps one decimal of a speed, so it can come back up to 0.05 away.
    EXPECT_NEAR(loaded.characterSpeed, c.characterSpeed, 0.05) << c.what;

    // Saving a loaded recording must leave out both the 0 in front and the closing 0 it already
    // has; otherwise the copy would grow. Equal bytes show that a round trip changes nothing.
    saveRecording(machine.console(), "AM-COPY.DAT", loaded);
    EXPECT_EQ(machine.readFile("AM-COPY.DAT"), c.file) << c.what;
  }
}

// "#####" holds -9999 at most; a longer space would need the overflow form, which
// reads back as 0 and would end a word that was never meant to end there.
TEST(Recording, EveryWrittenFieldReadsBack) {
  FileMachine machine;
  const float notANumber = std::numeric_limits<float>::quiet_NaN();
  saveRecording(machine.console(), "IM-LONG.DAT", std::numeric_limits<float>::infinity(), notANumber,
                Values{32767, -10000, 99, -32768});
  const std::string file = machine.readFile("IM-LONG.DAT");
  // Speeds that aren't finite are written as 0.0. Long spaces are held at -9999, while the longest
  // mark, 32767, fills its five characters and needs no limit.
  EXPECT_EQ(file, " 5 \r\n  0.0,  0.0\r\n32767,-9999,   99,-9999,    0\r\n");
  EXPECT_EQ(loadRecording(machine.console(), "IM-LONG.DAT").durations, (Values{0, 32767, -9999, 99, -9999, 0}));
}

// Files made by hand or by other tools: any separators, overflow fields, rounding,
// and nothing read past the count.
TEST(Recording, ReadsExactlyCountValuesOfAnyLayout) {
  FileMachine machine;
  machine.writeFile("AM-HAND.DAT",
                    "6\r\n%1000.0 ,12.5\r\n"
                    "  60\t, -60\r\n %-10000,2.5\r\n"
                    "\r\n-3.5 , 0\r\n"
                    "THIS LINE IS NEVER READ, 1E+99\r\n");
  const Recording r = loadRecording(machine.console(), "AM-HAND.DAT");
  EXPECT_EQ(r.count, 6);
  EXPECT_EQ(r.characterSpeed, 0);
  EXPECT_EQ(r.wordSpeed, 12.5f);
  // The overflow field %-10000 reads as 0, and halves go to the even neighbour: 2.5 becomes 2 and
  // -3.5 becomes -4. The sixth value is the 0 after -3.5, so the line with 1E+99, which would not
  // fit a duration, is never reached.
  EXPECT_EQ(r.durations, (Values{0, 60, -60, 0, 2, -4, 0}));

  machine.writeFile("AM-ZERO.DAT", "0\r\n0,0\r\n");
  const Recording empty = loadRecording(machine.console(), "AM-ZERO.DAT");
  EXPECT_EQ(empty.count, 0);
  // With a count of 0 not even a closing value is read, and only the 0 at index 0 remains.
  EXPECT_EQ(empty.durations, Values{0});
}

TEST(Recording, BadFilesRaiseTheirErrorAndLeaveNoFileOpen) {
  // Larger than the recorders' store: another tool may have made it.
  constexpr int largeCount = maxRecordingValues + 2000;
  std::string fullValues;
  for (int i = 0; i < largeCount; ++i) fullValues += "  100,";
  FileMachine machine;
  machine.writeFile("AM-FULL.DAT", std::to_string(largeCount) + "\r\n0,0\r\n" + fullValues);
  EXPECT_EQ(loadRecording(machine.console(), "AM-FULL.DAT").count, largeCount);

  struct Case {
    const char* what;
    std::string file;
    int error;
  };
  // Blank lines after the last value don't count as zeros, so they can't make up for missing data.
  // 1E+30 doesn't fit an integer, so the limit on the count has to be tested before it is
  // converted. 32768 and -32769 are the first values outside 16 bits on either side.
  const Case cases[] = {
      {"empty file", "", console::error::input_past_end},
      {"fewer values than the count", "5\r\n0,0\r\n100,-50,100\r\n", console::error::input_past_end},
      {"blank lines after too few values", "5\r\n0,0\r\n100,-50,100\r\n\r\n\r\n", console::error::input_past_end},
      {"no speeds", "1\r\n", console::error::input_past_end},
      {"negative count", "-1\r\n0,0\r\n", console::error::overflow},
      {"count beyond 16 bits", std::to_string(maxLoadableCount + 1) + "\r\n0,0\r\n", recordingTooLarge},
      {"huge count", "1E+30\r\n0,0\r\n", recordingTooLarge},
      {"mark beyond 16 bits", "2\r\n0,0\r\n32768,0\r\n", console::error::overflow},
      {"space beyond 16 bits", "2\r\n0,0\r\n-32769,0\r\n", console::error::overflow},
  };
  for (const Case& c : cases) {
    machine.writeFile("AM-BAD.DAT", c.file);
    EXPECT_EQ(error_number([&] { loadRecording(machine.console(), "AM-BAD.DAT"); }), c.error) << c.what;
    // A full load on the same console after each failure shows that the failed one left nothing
    // behind that disturbs it.
    EXPECT_EQ(loadRecording(machine.console(), "AM-FULL.DAT").count, largeCount) << c.what;
  }
  EXPECT_EQ(error_number([&] { loadRecording(machine.console(), "AM-NONE.DAT"); }), console::error::file_not_found);
}

}  // namespace
}  // namespace morse
