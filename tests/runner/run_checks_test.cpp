// The checks of the random runs must fire: a recording cut short or without its
// closing 0 is told from a complete one, and every kind of change to a folder is seen.
#include "tests/run_checks/run_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_directory.h"

namespace run_checks {
namespace {

TEST(RunChecksTest, ACompleteRecordingIsToldFromABrokenOne) {
  struct Case {
    const char* bytes;
    bool complete;
  };
  for (const Case& c :
       {Case{" 3 \r\n 18.5, 15.2\r\n   60,  -60,    0\r\n", true}, Case{" 1 \r\n  0.0,  0.0\r\n    0\r\n", true},
        Case{" 3 \r\n 18.5, 15.2\r\n   60,  -60\r\n", false},        // a value short
        Case{" 3 \r\n 18.5, 15.2\r\n   60,  -60,  -10\r\n", false},  // no closing 0
        Case{" 3 \r\n 18.5, 15.2\r\n   60,  -60,    0", false},      // cut before the line end
        Case{" 3 \r\n 18.5, 15.2\r\n   60,  -60,    0,   5\r\n", false},
        Case{" 2 \r\n 18.5, 15.2\r\n 40000,    0\r\n", false},  // out of range
        Case{"", false}}) {
    EXPECT_EQ(!incomplete_recording(c.bytes).has_value(), c.complete) << c.bytes;
  }
}

TEST(RunChecksTest, EveryChangeToAFolderIsSeen) {
  test_support::ScratchDirectory disk;
  disk.write("KEPT.DAT", "same");
  disk.write("CHANGED.DAT", "before");
  disk.write("GONE.DAT", "x");
  disk.write("LOCKED.DAT", "x");
  const FolderSnapshot before = snapshot(disk.path());
  disk.write("CHANGED.DAT", "after");
  std::filesystem::remove(disk.path() / "GONE.DAT");
  std::filesystem::create_directory(disk.path() / "NEW");
  disk.write("NEW/MADE.DAT", "x");
  std::filesystem::permissions(disk.path() / "LOCKED.DAT", std::filesystem::perms::owner_read);
  EXPECT_EQ(differences(before, snapshot(disk.path())),
            (std::vector<std::string>{"changed CHANGED.DAT", "changed LOCKED.DAT", "created NEW",
                                      "created NEW/MADE.DAT", "removed GONE.DAT"}));
}

}  // namespace
}  // namespace run_checks
