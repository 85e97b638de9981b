/*
 * Checks list_files and the wildcard matching in dos_pattern_matches. The listing tests put files
 * on the rig's scratch disk, list them, and read the result from the transcript or the screen
 * rows. The matching tests call the function directly with pattern and name pairs, without a
 * console.
 */
#include <gtest/gtest.h>

#include "console/console_error.h"
#include "console/dos_name.h"
#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

TEST(FileListing, EntriesFourToARowThenTheFreeSpace) {
  ConsoleRig rig;
  for (const char* name :
       {"AM-29.DAT", "am-rec.dat", "AM-1.DAT", "AM-X.TXT", "AM-LONGNAME.DAT", "IM-12.DAT", "AM-7.DAT"}) {
    rig.disk.write(name, "0");
  }
  std::filesystem::create_directories(rig.disk.path() / "AM-OLD.DAT");
  rig.console.print_text("FILES:");
  rig.console.list_files("AM-*.DAT");
  // Names are padded to 8 characters and an entry takes 18 columns; a longer name pushes the rest
  // of its row along. The <DIR> mark uses five of the six blanks after the extension. The free
  // space is the figure ConsoleRig gives to PcConfig.
  EXPECT_EQ(rig.host.transcript,
            "FILES:\n"
            "AM-1    .DAT      AM-29   .DAT      AM-7    .DAT      AM-LONGNAME.DAT      \n"
            "AM-OLD  .DAT<DIR> am-rec  .dat      \n"
            " 1234567 Bytes free\n");
}

TEST(FileListing, NamesWithoutExtensionAndErrors) {
  ConsoleRig rig;
  rig.disk.write("README", "");
  rig.disk.write("PRESET.DTA", "");
  rig.console.list_files("*");
  // The listing begins a new row even on an empty screen, so the first name is on row 2.
  // PRESET.DTA is absent because "*" asks for a name without an extension.
  EXPECT_EQ(rig.row(2), "README");
  EXPECT_EQ(rig.row(3), " 1234567 Bytes free");
  EXPECT_EQ(error_number([&] { rig.console.list_files("*.XYZ"); }), error::file_not_found);
  EXPECT_EQ(error_number([&] { rig.console.list_files("NODIR\\*.*"); }), error::path_not_found);
  EXPECT_EQ(error_number([&] { rig.console.list_files("A|*.*"); }), error::bad_file_name);
}

TEST(FileListing, PatternMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // "*.*" also takes a name without a dot, while "*" alone refuses one with an extension. "?"
  // needs a character to stand for, so "A?.DAT" does not match A.DAT and "**?" does not match an
  // empty name.
  const Case cases[] = {
      {"AM-*.DAT", "am-29.dat", true},
      {"AM-*.DAT", "AM-.DAT", true},
      {"AM-*.DAT", "IM-1.DAT", false},
      {"AM-*.DAT", "AM-1.DTA", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*", "A.B", false},
      {"A?.DAT", "AB.DAT", true},
      {"A?.DAT", "A.DAT", false},
      {"*.D?T", "X.DAT", true},
      {"*A*B", "XAYB", true},
      {"*A*B", "XAYBC", false},
      {"A*B*C", "ABBBC", true},
      {"**?", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_pattern_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// Ten "*" against forty characters that never match took minutes when every "*"
// tried every split; the test would hang rather than fail without the linear match.
TEST(FileListing, ManyWildcardsAgainstALongNameAnswerAtOnce) {
  const std::string pattern = std::string(10, '*') + "B";
  EXPECT_FALSE(dos_pattern_matches(pattern, std::string(40, 'A')));
  // The last A must land on the fortieth character, so the stars together have to stretch over the
  // other 30.
  EXPECT_TRUE(dos_pattern_matches("*A*A*A*A*A*A*A*A*A*A", std::string(40, 'A')));
}

}  // namespace
}  // namespace console::testing
