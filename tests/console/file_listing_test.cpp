/*
 * Checks the console's directory listing: its fixed-width entries, the free-space line, the errors
 * and the pattern matcher by itself. The listing tests put files on the rig's disk, call
 * list_files and read the result from the host's transcript or the screen rows. The matcher test
 * needs no console.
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
  // The files were written in another order, so the listing sorts them. An entry takes 18 columns:
  // name padded to 8, extension, then <DIR> or blanks. AM-LONGNAME overruns its 8 and is not cut.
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
  // A star may match nothing and a question mark needs one character. *.* also takes README, which
  // has no extension, while a bare * refuses A.B.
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_pattern_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace console::testing
