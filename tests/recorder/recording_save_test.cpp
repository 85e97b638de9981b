// Saving never costs the user a file: not a file of theirs that happens to carry the
// temporary name, not a read-only recording, and no way out leaves a temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/console_error.h"
#include "programs/program_entries.h"
#include "recorder/temporary_file.h"
#include "tests/console/console_rig.h"
#include "tests/recorder/recorder_rig.h"

namespace recorder {
namespace {

using console::RunOutcome;
using testing::Keying;
using testing::RecorderRig;

namespace fs = std::filesystem;

// What oneMark() is saved as: its 30 ticks of 2 ms are the 60.
constexpr const char* savedFile = " 3 \r\n  0.0,  0.0\r\n   60,    0,    0\r\n";

// Folders are listed too, but not what is in them; a set, because directory iteration has no fixed
// order.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

Keying oneMark() {
  Keying keying;
  keying.mark(30).esc();
  return keying;
}

// The whole folder is compared before and after, so a temporary file left under some other name
// fails the test as well.
TEST(RecordingSaveTest, TheUsersOwnFileUnderTheTemporaryNameSurvivesEverySave) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {"a save", {"20", "N", "Y", "IM-OK.DAT"}},
      // The target is a folder: the move is refused after the temporary file is written.
      {"a failed save", {"20", "N", "Y", "IM-DIR.DAT", ""}},
  };
  for (const Case& c : cases) {
    RecorderRig rig(c.replies, oneMark().events);
    rig.disk.write("FLSAVE.$$$", "the user's own");
    // Made in both cases and before the names are listed, so it never counts as a new file.
    fs::create_directory(rig.disk.path() / "IM-DIR.DAT");
    const std::set<std::string> before = namesIn(rig.disk.path());
    EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended) << c.name;
    EXPECT_EQ(rig.disk.read("FLSAVE.$$$"), "the user's own") << c.name;
    std::set<std::string> expected = before;
    // Reply 3 is the file name; only the save that succeeds may add a name to the folder.
    if (c.replies[3] == "IM-OK.DAT") expected.insert("IM-OK.DAT");
    EXPECT_EQ(namesIn(rig.disk.path()), expected) << c.name;
  }
}

TEST(RecordingSaveTest, AReadOnlyRecordingIsKeptAndTheQuestionAskedAgain) {
  RecorderRig rig({"20", "N", "Y", "IM-OLD.DAT", "Y", "IM-NEW.DAT"}, oneMark().events);
  rig.disk.write("IM-OLD.DAT", "a recording kept read-only");
  // On POSIX a rename needs write permission on the folder, not on the file it replaces, so these
  // bits alone would not stop a move over the recording.
  fs::permissions(rig.disk.path() / "IM-OLD.DAT", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  EXPECT_NE(rig.host.transcript().find("*** IM-OLD.DAT NOT SAVED: FILE ACCESS ERROR ***\n"
                                       "SAVE FILE OF MORSE CODE (Y/N) [ N ] ? Y\n"
                                       "ENTER FILE NAME (IM-?????.DAT) [ IM-OLD.DAT ] ? IM-NEW.DAT\n"),
            std::string::npos);
  EXPECT_EQ(rig.disk.read("IM-OLD.DAT"), "a recording kept read-only");
  EXPECT_EQ(rig.disk.read("IM-NEW.DAT"), savedFile);
  EXPECT_EQ(namesIn(rig.disk.path()).count("FLSAVE.$$$"), 0u);
}

// A break is noticed at the next console call, wherever the save has got to.
TEST(RecordingSaveTest, ABreakDuringTheSaveLeavesNoTemporaryFile) {
  // First the break meets a write while the file is still open, then the move, after the file is
  // closed.
  for (const bool atTheMove : {false, true}) {
    console::testing::ConsoleRig rig;
    try {
      // Declared inside the try, so unwinding destroys it before the handler runs and the folder
      // can be checked afterwards.
      TemporaryFile temporary(rig.console, "IM-REC.DAT");
      rig.console.write_text("half a recording");
      if (atTheMove) rig.console.close_file();
      rig.machine.request_break();
      if (atTheMove) temporary.moveOver("IM-REC.DAT");
      rig.console.write_text("the rest");
      FAIL() << "no break";
    } catch (const console::ProgramEnd& end) {
      EXPECT_EQ(end.reason, console::ProgramEnd::Reason::Break);
    }
    // Empty means that no IM-REC.DAT was made either.
    EXPECT_TRUE(namesIn(rig.disk.path()).empty()) << atTheMove;
  }
}

TEST(RecordingSaveTest, EveryTemporaryNameTakenIsAnErrorThatRemovesNothing) {
  console::testing::ConsoleRig rig;
  // Attempts 0 to 99 inclusive, 100 files; the empty target puts them in the folder that a bare
  // IM-REC.DAT would use.
  for (int attempt = 0; attempt <= lastTemporaryAttempt; ++attempt) rig.disk.write(temporaryNameFor("", attempt), "x");
  EXPECT_EQ(console::testing::error_number([&] { TemporaryFile temporary(rig.console, "IM-REC.DAT"); }),
            console::error::file_exists);
  EXPECT_EQ(namesIn(rig.disk.path()).size(), static_cast<std::size_t>(lastTemporaryAttempt + 1));
  // The first name tried was neither emptied nor written over on the way to the error.
  EXPECT_EQ(rig.disk.read("FLSAVE.$$$"), "x");
}

}  // namespace
}  // namespace recorder
