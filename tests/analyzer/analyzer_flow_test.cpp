// The program flow of the analyzers: the word review, the way back to the file menu,
// the error trap, and recordings without anything to measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>

#include "console/console.h"
#include "console/program_run.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "programs/program_entries.h"
#include "tests/analyzer/analyzer_run.h"
#include "tests/support/expected_file.h"

namespace analyzer {
namespace {

using programs::MachineOutcome;
using test_support::lines_between;
using test_support::lines_from;
using test_support::matches_file;

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// IM-TWO.DAT up to the end of the overall display, all defaults.
std::vector<std::string> varnostOverall() { return concat({{"IM-TWO.DAT"}, enters(13)}); }

// One word: no option change, the report's pause, no scale change, no file menu, and
// the answer to the repeat question.
std::vector<std::string> word(const std::string& repeat) { return {"", "", "", "", repeat}; }

TEST(AnalyzerFlow, ReviewsEachWordWithItsOwnWidthAndRepeatsOnRequest) {
  const auto result = runAnalyzer(
      "varnost", {{"IM-TWO.DAT", "IM-UNITS.DTA"}, concat({varnostOverall(), word("y"), word(""), word(""), {"QUIT"}})});
  const std::string& t = result.transcript;
  EXPECT_EQ(result.outcome, MachineOutcome::Ended);
  EXPECT_EQ(occurrences(t, "\fSTATISTICS OF WORD # 1 OF 2 : EN \n"), 2);
  EXPECT_EQ(occurrences(t, "\fSTATISTICS OF WORD # 2 OF 2 : TI \n"), 1);
  EXPECT_EQ(occurrences(t, "\nCHANGE OPTIONS (y/N) [ N ] ? \n"), 3);
  EXPECT_EQ(occurrences(t, "\nREPEAT SAME WORD (Y/N) [ N ] ? y\n"), 1);

  // The first word measured alone: dots 56 58, dash 180, element space 62.
  EXPECT_TRUE(matches_file(lines_between(t, "STATISTICS OF WORD # 1", "PRESS ENTER"),
                           "expected/analyzer/varnost-word-1-report.txt"));
  EXPECT_TRUE(matches_file(lines_between(t, "STATISTICS OF WORD # 2", "PRESS ENTER"),
                           "expected/analyzer/varnost-word-2-report.txt"));
  // The word display shows the word with its closing blank, then the two questions.
  EXPECT_TRUE(matches_file(lines_between(t, "TI \nCHANGE SCALE", "TO END PROGRAM"),
                           "expected/analyzer/varnost-last-word-questions.txt"));
}

// A 0 inside a recording closes a word but is no word space: the second word's number
// exceeds the word total.
TEST(AnalyzerFlow, AZeroClosesAWordThatTheTotalDoesNotCount) {
  const AnalyzerRunDirectory directory;
  directory.copyFixture("IM-UNITS.DTA");
  directory.write("IM-ZERO.DAT", " 7 \r\n 20.0, 20.0\r\n   56,  -62,   58,    0,  180, -420,    0\r\n");
  const auto result = runIn(directory, "varnost", concat({{"IM-ZERO.DAT"}, enters(13), word(""), word("")}));
  EXPECT_NE(result.transcript.find("\fSTATISTICS OF WORD # 1 OF 1 : I \n"), std::string::npos) << result.transcript;
  EXPECT_NE(result.transcript.find("\fSTATISTICS OF WORD # 2 OF 1 : T \n"), std::string::npos);
}

// Word 2 of AM-TWO.DAT ("TL0") has no dots and no element spaces: its unit estimate is
// the one of the whole recording, its character speed M1 / u.
TEST(AnalyzerFlow, KeldrinWordWithoutDotsFallsBackToTheOverallEstimate) {
  const std::vector<std::string> keldrinWord{"", "", "", "", "", ""};
  const auto result = runAnalyzer(
      "keldrin", {{"AM-TWO.DAT", "AM-UNITS.DTA"}, concat({{"AM-TWO.DAT"}, enters(17), keldrinWord, keldrinWord})});
  const std::string& t = result.transcript;
  EXPECT_NE(t.find("\fSTATISTICS OF WORD # 1 OF 2 : RO \n"), std::string::npos);
  EXPECT_TRUE(matches_file(between(t, "\fSTATISTICS OF WORD # 2 OF 2 : TL0 \n", "\f"),
                           "expected/analyzer/keldrin-word-without-dots.txt"));
}

TEST(AnalyzerFlow, FileMenuFromAWordDisplayStartsTheNextRecordingAfresh) {
  // Gap method with ratios of 2 for the first load; leave at the first word's display.
  const auto result = runAnalyzer(
      "varnost",
      {{"IM-TWO.DAT", "IM-UNITS.DTA"},
       concat({{"IM-TWO.DAT", "", "g", "2", "2"}, enters(6), {"", "", "", "Y"}, {"IM-TWO.DAT", "", "g", ""}})});
  const std::string& t = result.transcript;
  EXPECT_EQ(occurrences(t, "REPEAT SAME WORD"), 0);
  EXPECT_TRUE(matches_file(lines_between(t, "RETURN TO FILE MENU (Y/N) [ N ] ? Y", "ENTER MARK DIFFERENCE RATIO"),
                           "expected/analyzer/varnost-back-to-file-menu.txt"));
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> replies;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const ErrorCase& value, std::ostream* out) { *out << value.name; }

class AnalyzerFileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(AnalyzerFileErrors, ReportTheNameAndAskAgain) {
  const ErrorCase& c = GetParam();
  const auto result = runAnalyzer("varnost", {c.files, c.replies});
  EXPECT_EQ(result.outcome, MachineOutcome::Ended);
  EXPECT_TRUE(matches_file(lines_from(result.transcript, "'QUIT' OR 'EXIT'"),
                           std::string("expected/analyzer/file-error-") + c.name + ".txt"));
  // The menu and its listing are shown once; a file error goes on at the name prompt.
  EXPECT_EQ(occurrences(result.transcript, "'QUIT' OR 'EXIT'"), 1);
  EXPECT_FALSE(result.speaker_log.empty()) << "no beep";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyzerFileErrors,
    testing::Values(ErrorCase{"MissingRecording", {"IM-TWO.DAT", "IM-UNITS.DTA"}, {"IM-NONE.DAT", "EXIT"}},
                    ErrorCase{"MissingSettings", {"IM-TWO.DAT"}, {"IM-TWO.DAT", "EXIT"}},
                    ErrorCase{"MissingDirectory", {"IM-TWO.DAT", "IM-UNITS.DTA"}, {"NODIR\\IM-TWO.DAT", "EXIT"}},
                    ErrorCase{"LowerCaseQuitIsAName", {"IM-TWO.DAT", "IM-UNITS.DTA"}, {"quit", "QUIT"}},
                    ErrorCase{"NothingToList", {"IM-UNITS.DTA"}, {"EXIT"}}),
    [](const testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

// Puts the settings file in place once the first reply has been used up.
class SettingsRestoringHost : public pc::HeadlessHost {
 public:
  SettingsRestoringHost(pc::HeadlessScript script, const AnalyzerRunDirectory& directory)
      : HeadlessHost(std::move(script)), directory_(directory) {}
  void reply_wanted(pc::Pc& machine) override {
    if (replies_used() == 1) directory_.copyFixture("IM-UNITS.DTA");
    HeadlessHost::reply_wanted(machine);
  }

 private:
  const AnalyzerRunDirectory& directory_;
};

TEST(AnalyzerFlow, ARecordingLoadsOnceItsMissingSettingsAreBack) {
  const AnalyzerRunDirectory directory;
  directory.copyFixture("IM-TWO.DAT");
  SettingsRestoringHost host({.replies = {"IM-TWO.DAT", "IM-TWO.DAT", "", "", "", ""}}, directory);
  pc::Pc machine(host, {.current_directory = directory.path()});
  host.attach(machine);
  console::Console console(machine);
  console::run_program(console, programs::varnost_main);
  EXPECT_TRUE(matches_file(
      lines_between(host.transcript(), "? IM-TWO.DAT\n\nIM-UNITS.DTA, FILE NOT FOUND", "ENTER CHARACTER SPEED"),
      "expected/analyzer/varnost-settings-back.txt"));
}

TEST(AnalyzerFlow, AShortRecordingEndsTheProgramWithItsErrorNumber) {
  const AnalyzerRunDirectory directory;
  directory.copyFixture("IM-UNITS.DTA");
  directory.write("IM-SHORT.DAT", " 20 \r\n 20.0, 20.0\r\n   56, -186\r\n");
  const auto result = runIn(directory, "varnost", {"IM-SHORT.DAT", ""});
  EXPECT_EQ(result.outcome, MachineOutcome::Ended);
  EXPECT_EQ(result.ending_error, 62);  // for the window's terminal line and exit status
  EXPECT_TRUE(
      matches_file(lines_from(result.transcript, "? IM-SHORT.DAT"), "expected/analyzer/varnost-short-recording.txt"));
  EXPECT_EQ(result.replies_used, 2u);
}

bool showsNoInfinityOrNan(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return text.find("INF") == std::string::npos && text.find("NAN") == std::string::npos;
}

// Nothing to measure: no data at all, only the closing 0, or no speeds in the file
// (the element width then starts at 0). Every figure is a number, and the review
// ends with the file menu.
TEST(AnalyzerFlow, RecordingsWithoutMeasuresShowZerosNotInfinities) {
  for (const std::string content : {" 0 \r\n  0.0,  0.0\r\n", " 1 \r\n 18.0, 15.0\r\n    0\r\n",
                                    " 5 \r\n  0.0,  0.0\r\n   60,  -60,  180, -400,    0\r\n"}) {
    const AnalyzerRunDirectory directory;
    directory.copyFixture("IM-UNITS.DTA");
    directory.write("IM-X.DAT", content);
    const auto result = runIn(directory, "varnost", concat({{"IM-X.DAT"}, enters(30)}));
    SCOPED_TRACE(content);
    EXPECT_TRUE(showsNoInfinityOrNan(result.transcript)) << result.transcript;
    EXPECT_NE(result.transcript.find("\fSTATISTICS OF ALL THE WORDS:\n"), std::string::npos);
    EXPECT_EQ(occurrences(result.transcript, "'QUIT' OR 'EXIT'"), 2) << result.transcript;
  }
}

// Answers too large for single precision, at the options of the overall pass: the
// trap ends the program with error 6 instead of showing INF or going on with 1.
TEST(AnalyzerFlow, ResultsTooLargeForSinglePrecisionEndWithError6) {
  struct Case {
    const char* what;
    std::vector<std::string> options;  // from the time-list question on
  };
  const Case cases[] = {
      {"Farnsworth ratio 1E37", {"", "", "", "", "1E37"}},
      {"character speed 1E39", {"", "", "1E39"}},
      {"dot dash boundary 1E38", {"", "", "", "", "", "", "1E38"}},
      {"character speed 3E38 at overall speed 0.01", {"", "", "3E38", ".01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result =
        runAnalyzer("varnost", {{"IM-TWO.DAT", "IM-UNITS.DTA"}, concat({{"IM-TWO.DAT"}, c.options, enters(20)})});
    EXPECT_EQ(result.outcome, MachineOutcome::Ended);
    EXPECT_NE(result.transcript.find("UNEXPECTED ERROR, ENDING PROGRAM\nERROR # 6 \n"), std::string::npos)
        << result.transcript;
    EXPECT_TRUE(showsNoInfinityOrNan(result.transcript)) << result.transcript;
  }
}

}  // namespace
}  // namespace analyzer
