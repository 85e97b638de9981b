/*
 * Checks reading, writing, naming, replacing and removing text files through the console. The
 * console holds one open file at a time, and the read and write calls act on that file without
 * naming it. Most tests write bytes straight to the scratch disk and read them through the
 * console, or the other way round, so each direction is checked against the real file content.
 * Failures are compared as error numbers taken from the thrown ConsoleError by error_number.
 */
#include <gtest/gtest.h>

#include "console/console_error.h"
#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

// Needs a file open for input. at_end is asked before each read, because reading beyond the last
// number is an error rather than a 0.
std::vector<float> read_all_numbers(Console& console) {
  std::vector<float> values;
  while (!console.at_end()) values.push_back(console.read_number());
  return values;
}

TEST(TextFiles, WrittenLinesEndInCrLfAndReadBack) {
  ConsoleRig rig;
  rig.console.open_output("OUT.DAT");
  rig.console.write_number(120);
  rig.console.write_number(-2.5f);
  rig.console.end_line();
  // The mask gives five characters, " 0.50", with no blank behind, so the comma written next is
  // what separates it from the 7.
  rig.console.write_using("##.##", 0.5f);
  rig.console.write_text(",7");
  rig.console.end_line();
  rig.console.close_file();
  EXPECT_EQ(rig.disk.read("OUT.DAT"), " 120 -2.5 \r\n 0.50,7\r\n");

  rig.console.open_input("OUT.DAT");
  EXPECT_EQ(read_all_numbers(rig.console), (std::vector<float>{120, -2.5f, 0.5f, 7}));
  EXPECT_EQ(error_number([&] { rig.console.read_number(); }), error::input_past_end);
}

TEST(TextFiles, NumberReading) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<float> values;
  };
  // Blanks around a comma belong to that one separator, so "3 ,4" is two numbers, whereas two
  // commas in a row enclose a 0. Blanks or empty lines at the end must not count as one more
  // number, or at_end would answer no and a read would follow.
  const Case cases[] = {
      {"blank then CR LF", " 120 \r\n 5\r\n", {120, 5}},
      {"LF alone ends a line too", "1\n2\n\n3", {1, 2, 3}},
      {"commas and blanks", "1,2  3 ,4", {1, 2, 3, 4}},
      {"tabs inside a number are ignored", "1\t2 3", {12, 3}},
      {"Ctrl-Z ends the data", "4 5\x1a 6 7", {4, 5}},
      {"text reads as 0", "abc 12abc", {0, 12}},
      {"empty lines and blank-only lines are skipped", "1\r\n\r\n \t\r\n2", {1, 2}},
      {"an empty field between commas is a number 0", "1,,2", {1, 0, 2}},
      {"no data at all", "", {}},
      {"trailing blanks", "5   ", {5}},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.disk.write("IN.DAT", c.bytes);
    rig.console.open_input("IN.DAT");
    EXPECT_EQ(read_all_numbers(rig.console), c.values) << c.what;
  }
}

TEST(TextFiles, LineReading) {
  ConsoleRig rig;
  // The lines end in CR LF, LF alone and CR alone; the last one ends at the Ctrl-Z, and what
  // follows it is never read.
  rig.disk.write("SEND.TXT", "CQ CQ\r\nDE W1AW\nK\rlast\x1aignored");
  rig.console.open_input("send.txt");
  std::vector<std::string> lines;
  while (!rig.console.at_end()) lines.push_back(rig.console.read_line());
  EXPECT_EQ(lines, (std::vector<std::string>{"CQ CQ", "DE W1AW", "K", "last"}));
  EXPECT_EQ(error_number([&] { rig.console.read_line(); }), error::input_past_end);
}

TEST(TextFiles, NamesFollowDosRules) {
  ConsoleRig rig;
  rig.disk.write("AM-29.DAT", "29");
  std::filesystem::create_directories(rig.disk.path() / "Sub" / "Deeper");
  rig.disk.write("Sub/IM-12.DAT", "12");
  struct Case {
    const char* name;
    int error;
  };
  // Sub\Deeper\..\AM-29.DAT resolves to the folder Sub, where that file is missing, so ".." goes
  // up one level and no further. Climbing above the disk's root is a path error. The control
  // character case is written as two literals because \x01B would be read as a single escape.
  const Case cases[] = {
      {"am-29.dat", 0},
      {"AM-29.DAT  ", 0},
      {"AM-29.DAT", 0},
      {"SUB\\IM-12.DAT", 0},
      {"sub/im-12.dat", 0},
      {"\\AM-29.DAT", 0},
      {"Sub\\..\\AM-29.DAT", 0},
      {"sub\\deeper\\..\\im-12.dat", 0},
      {"Sub\\Deeper\\..\\..\\AM-29.DAT", 0},
      {"Sub\\Deeper\\..\\AM-29.DAT", error::file_not_found},
      {"AM-30.DAT", error::file_not_found},
      {"Sub", error::path_file_access},
      {"", error::bad_file_name},
      {"AM-*.DAT", error::bad_file_name},
      {"A?.DAT", error::bad_file_name},
      {"A<B", error::bad_file_name},
      {"A|B", error::bad_file_name},
      {"A\"B", error::bad_file_name},
      {"AM+Q.DAT", error::bad_file_name},
      {"A;B", error::bad_file_name},
      {"A=B", error::bad_file_name},
      {"A[1].DAT", error::bad_file_name},
      {"A,B", error::bad_file_name},
      {"C:AM-29.DAT", error::bad_file_name},
      {"S+B\\AM-29.DAT", error::bad_file_name},
      {"A\x01"
       "B",
       error::bad_file_name},
      {"SUB\\", error::bad_file_name},
      {"NODIR\\AM-29.DAT", error::path_not_found},
      {"AM-29.DAT\\X", error::path_not_found},
      {"..\\AM-29.DAT", error::path_not_found},
  };
  for (const Case& c : cases) {
    // The same rig serves every case: a file opened by one case is closed by the next successful
    // open.
    EXPECT_EQ(error_number([&] { rig.console.open_input(c.name); }), c.error) << c.name;
  }
  EXPECT_EQ(error_number([&] { rig.console.open_output("NODIR\\X.DAT"); }), error::path_not_found);
  EXPECT_EQ(error_number([&] { rig.console.open_output("Sub"); }), error::path_file_access);
}

TEST(TextFiles, WritingAnExistingNameInOtherCaseReplacesThatFile) {
  ConsoleRig rig;
  rig.disk.write("AM-REC.DAT", "old");
  rig.console.open_output("am-rec.dat");
  rig.console.write_text("new");
  rig.console.close_file();
  EXPECT_EQ(rig.disk.read("AM-REC.DAT"), "new");
  // The braces stand for a default-constructed iterator, which is the end of the directory. A
  // count of 1 shows that no second file was made where the host's file system tells upper from
  // lower case.
  const auto files = std::distance(std::filesystem::directory_iterator(rig.disk.path()), {});
  EXPECT_EQ(files, 1);
}

TEST(TextFiles, OneFileAtATimeAndTheWrongModeIsAnError) {
  ConsoleRig rig;
  rig.disk.write("A.DAT", "1 2");
  // With nothing open the error is about the file number; with a file open the other way it is
  // about the mode.
  EXPECT_EQ(error_number([&] { rig.console.read_number(); }), error::bad_file_number);
  EXPECT_EQ(error_number([&] { rig.console.write_text("x"); }), error::bad_file_number);
  rig.console.open_input("A.DAT");
  EXPECT_EQ(error_number([&] { rig.console.write_text("x"); }), error::bad_file_mode);
  // Opening another file closes the first, so a program that left one open goes on.
  rig.console.open_output("B.DAT");
  EXPECT_EQ(error_number([&] { rig.console.read_number(); }), error::bad_file_mode);
  rig.console.write_text("b");
  rig.console.close_all();
  EXPECT_EQ(rig.disk.read("B.DAT"), "b");
}

TEST(TextFiles, ReplaceFileSwapsInTheNewFileInOneStep) {
  ConsoleRig rig;
  rig.disk.write("AM-REC.DAT", "old");
  // The new content is written and closed under another name first, so the old file stays whole
  // until the swap. The target is found in either case, as for opening.
  rig.console.open_output("AM-REC.TMP");
  rig.console.write_text("new");
  rig.console.close_file();
  rig.console.replace_file("AM-REC.TMP", "am-rec.dat");
  EXPECT_EQ(rig.disk.read("AM-REC.DAT"), "new");
  EXPECT_FALSE(std::filesystem::exists(rig.disk.path() / "AM-REC.TMP"));
  EXPECT_EQ(error_number([&] { rig.console.replace_file("GONE.TMP", "X.DAT"); }), error::file_not_found);
}

TEST(TextFiles, RemoveFileDeletesOnlyAnExistingFile) {
  ConsoleRig rig;
  rig.disk.write("AM-REC.TMP", "x");
  rig.console.remove_file("am-rec.tmp");
  EXPECT_FALSE(std::filesystem::exists(rig.disk.path() / "AM-REC.TMP"));
  EXPECT_EQ(error_number([&] { rig.console.remove_file("AM-REC.TMP"); }), error::file_not_found);
}

TEST(TextFiles, AFileThatCannotBeWrittenIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ScriptHost host;
  // ConsoleRig always uses a scratch folder, so the machine is built by hand with /dev as its
  // disk. Writes to /dev/full fail as if the disk were full.
  pc::Pc machine{host, pc::PcConfig{"/dev", 0.0, 1}};
  Console console{machine};
  console.open_output("full");
  const int error = error_number([&] {
    // A million bytes are far more than a stream usually buffers. Closing is inside the same
    // action because a write failure may not show before the last flush.
    for (int i = 0; i < 10000; ++i) console.write_text(std::string(100, 'x'));
    console.close_file();
  });
  EXPECT_EQ(error, error::disk_full);
}

}  // namespace
}  // namespace console::testing
