#include "morse/unit_widths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "console/console_error.h"
#include "morse/code_table.h"
#include "tests/morse/file_machine.h"

namespace morse {

void PrintTo(const UnitWidths& w, std::ostream* out) {
  for (const float width : w.width.values) *out << width << " ";
  *out << "/ " << w.correctionMs;
}

namespace {

UnitWidths widths(float dot, float dash, float longDash, float longestDash, float elementSpace, float elementLongSpace,
                  float letterSpace, float wordSpace, float correctionMs) {
  return {{{dot, dash, longDash, longestDash, elementSpace, elementLongSpace, letterSpace, wordSpace}}, correctionMs};
}

TEST(UnitWidths, AnyLayoutReadsTheSame) {
  const UnitWidths american = widths(1, 3, 5, 7, 1.5f, 2, 3, 6, 2.5f);
  for (const char* file :
       {"1,3,5,7,1.5,2,3,6,2.5\r\n", "1\r\n3\r\n5\r\n7\r\n1.5\r\n2\r\n3\r\n6\r\n2.5\r\n",
        " 1  3 , 5  7\r\n1.5, 2 ,3 6\r\n2.5", "\r\n1, 3, 5, 7\r\n\r\n1.5, 2, 3, 6\r\n \r\n2.5\r\n"}) {
    FileMachine machine;
    machine.writeFile("AM-UNITS.DTA", file);
    EXPECT_EQ(readUnitWidths(machine.console(), CodeForm::American, SettingsPart::WithCorrection), american) << file;
  }

  FileMachine machine;
  machine.writeFile("IM-UNITS.DTA", "1, 3\r\n1, 3, 7\r\n4\r\nANYTHING AFTER IS IGNORED\r\n");
  EXPECT_EQ(readUnitWidths(machine.console(), CodeForm::International, SettingsPart::WithCorrection),
            widths(1, 3, 0, 0, 1, 0, 3, 7, 4));
}

TEST(UnitWidths, AnalyzersNeedOnlyTheWidths) {
  FileMachine machine;
  machine.writeFile("IM-UNITS.DTA", "1 3 1 3 7\r\n");
  // The file stops after the word space. Reading widths alone never asks for a sixth value and
  // leaves the correction at 0, while asking for it runs past the end.
  EXPECT_EQ(readUnitWidths(machine.console(), CodeForm::International, SettingsPart::WidthsOnly),
            widths(1, 3, 0, 0, 1, 0, 3, 7, 0));
  EXPECT_EQ(
      error_number([&] { readUnitWidths(machine.console(), CodeForm::International, SettingsPart::WithCorrection); }),
      console::error::input_past_end);

  // Only the International file is on this disk, so the American form must not fall back to it.
  EXPECT_EQ(error_number([&] { readUnitWidths(machine.console(), CodeForm::American, SettingsPart::WidthsOnly); }),
            console::error::file_not_found);
}

// Opens in binary so that CR LF reaches the tests unchanged. A file that can't be opened gives an
// empty string, which the callers' checks then reject.
std::string kitFile(const char* name) {
  std::ifstream in(std::string(FISTLAB_KIT_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KitFiles, SettingsHoldTheDocumentedWidths) {
  FileMachine machine;
  machine.writeFile("AM-UNITS.DTA", kitFile("AM-UNITS.DTA"));
  machine.writeFile("IM-UNITS.DTA", kitFile("IM-UNITS.DTA"));
  EXPECT_EQ(readUnitWidths(machine.console(), CodeForm::American, SettingsPart::WithCorrection),
            widths(1, 3, 6, 9, 1, 2, 3, 6, 2));
  EXPECT_EQ(readUnitWidths(machine.console(), CodeForm::International, SettingsPart::WithCorrection),
            widths(1, 3, 0, 0, 1, 0, 3, 7, 2));
}

// The tools that run without a settings file take the kit's widths from the code form.
TEST(KitFiles, KitWidthsAreThoseOfTheSettingsFiles) {
  for (const CodeForm form : {CodeForm::American, CodeForm::International}) {
    const std::string name(namesOf(form).settingsFile);
    FileMachine machine;
    machine.writeFile(name, kitFile(name.c_str()));
    EXPECT_EQ(readUnitWidths(machine.console(), form, SettingsPart::WidthsOnly), kitWidths(form)) << name;
  }
}

// The recorder lists the send text below its live display; a longer text scrolls
// the display away, and a character without a code could not be sent.
TEST(KitFiles, SendTextsFitTheRecorderScreen) {
  struct Case {
    const char* name;
    CodeForm form;
    int maxLines;
  };
  for (const Case& c :
       {Case{"AM-SEND.TXT", CodeForm::American, 11}, Case{"IM-SEND.TXT", CodeForm::International, 12}}) {
    const std::string text = kitFile(c.name);
    // These checks stop the test at once: an empty text would pass the loop below without checking
    // a line.
    ASSERT_FALSE(text.empty()) << c.name;
    ASSERT_TRUE(text.ends_with("\r\n")) << c.name;
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << c.name << ": a line without CR LF";
      const std::string line = text.substr(start, end - start);
      // A line of 80 characters would fill the row and wrap at once, so its line end would cost a
      // further row.
      EXPECT_LT(line.size(), 80u) << c.name << ": " << line;
      for (const char ch : line) {
        // A blank becomes a word space when sent and has no entry of its own.
        if (ch == ' ') continue;
        bool found = false;
        // Table characters are strings because some, like CH, have two letters; the single
        // character is made a string to match only entries of its own length.
        for (const CodeEntry& entry : codeTable(c.form)) found = found || entry.character == std::string(1, ch);
        EXPECT_TRUE(found) << c.name << ": no code for '" << ch << "'";
      }
      ++lines;
      start = end + 2;
    }
    EXPECT_LE(lines, c.maxLines) << c.name;
  }
}

}  // namespace
}  // namespace morse
