// The program flow of the analyzers: the word review, the way back to the file menu,
// the error trap, and recordings without anything to measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "console/console.h"
#include "console/program_run.h"
#include "pc/host/headless/headless_host.h"
#include "pc/pc.h"
#include "programs/varnost.h"
#include "tests/analyzer/analyzer_run.h"

namespace analyzer {
namespace {

using programs::MachineOutcome;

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
  const std::string first = between(t, "\fSTATISTICS OF WORD # 1", "PRESS ENTER");
  EXPECT_NE(first.find("\nDOT AND ELEMENT SPACE AVG =   59.5 MSEC\n"
                       "DOT WEIGHTING =  0.958,  - 4.2 %\n"
                       "DASH TO DOT RATIO =  3.2,  NO WEIGHTING =  3.0\n"
                       "DASH + ELE SPACE TO DOT + ELE SPACE RATIO =  2.0\n"
                       "CHARACTER SPACE TO ELEMENT SPACE RATIO =  3.0,  NO WEIGHTING =  3.1\n"
                       "WORD SPACE TO ELEMENT SPACE RATIO =  6.8,  NO WEIGHTING =  7.1\n"
                       "\n"
                       "DOT SPEED =  8.40 PER SEC\n"
                       "CHARACTER SPEED =  20.0 WPM\n"
                       "WORD SPEED (PARIS) =  19.9 WPM\n"),
            std::string::npos)
      << first;
  EXPECT_NE(between(t, "\fSTATISTICS OF WORD # 2", "PRESS ENTER").find("\nDOT AND ELEMENT SPACE AVG =   60.5 MSEC\n"),
            std::string::npos);
  // The word display shows the word with its closing blank, then the two questions.
  EXPECT_NE(t.find("TI \nCHANGE SCALE (y/N)  [ N ] ? \n\f\nRETURN TO FILE MENU (Y/N) [ N ] ? \n"
                   "\nREPEAT SAME WORD (Y/N) [ N ] ? \n"
                   "\f\n USE FILE NAME 'QUIT' OR 'EXIT' TO END PROGRAM\n"),
            std::string::npos)
      << t;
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
  const std::string second = between(t, "\fSTATISTICS OF WORD # 2 OF 2 : TL0 \n", "\f");
  EXPECT_NE(second.find("DOT AVG =   0.0 MSEC,  COUNT = 0 \n"), std::string::npos) << second;
  EXPECT_NE(second.find("\nDOT AND ELEMENT SPACE AVG =   62.0 MSEC\n"
                        "DOT WEIGHTING =  0.000,  - 0.0 %\n"
                        "DASH TO DOT RATIO =  0.0,  NO WEIGHTING =  2.9\n"),
            std::string::npos)
      << second;
  EXPECT_NE(second.find("CHARACTER SPEED =  23.6 WPM\nWORD SPEED (MORSE) =   0.0 WPM\n"), std::string::npos);
}

TEST(AnalyzerFlow, FileMenuFromAWordDisplayStartsTheNextRecordingAfresh) {
  // Gap method with ratios of 2 for the first load; leave at the first word's display.
  const auto result = runAnalyzer(
      "varnost",
      {{"IM-TWO.DAT", "IM-UNITS.DTA"},
       concat({{"IM-TWO.DAT", "", "g", "2", "2"}, enters(6), {"", "", "", "Y"}, {"IM-TWO.DAT", "", "g", ""}})});
  const std::string& t = result.transcript;
  EXPECT_NE(t.find("\nRETURN TO FILE MENU (Y/N) [ N ] ? Y\n\n USE FILE NAME 'QUIT' OR 'EXIT' TO END PROGRAM\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(occurrences(t, "REPEAT SAME WORD"), 0);
  const std::size_t second = t.find("? Y\n");
  EXPECT_NE(t.find("\nSORTING MARK AND SPACE ARRAY\n\nPRINT MARK AND SPACE TIMES (y/N) [ N ] ? \n"
                   "\nUSE ELEMENT LENGTH OR GAP TO SEPERATE (L/g) [ L ] ? g\n"
                   "\nENTER MARK DIFFERENCE RATIO (1.1-1.5-2) [ 1.5 ] ? \n",
                   second),
            std::string::npos)
      << t;
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> replies;
  std::string expected;
};

class AnalyzerFileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(AnalyzerFileErrors, ReportTheNameAndAskAgain) {
  const ErrorCase& c = GetParam();
  const auto result = runAnalyzer("varnost", {c.files, c.replies});
  EXPECT_EQ(result.outcome, MachineOutcome::Ended);
  EXPECT_NE(result.transcript.find(c.expected), std::string::npos) << result.transcript;
  // The menu and its listing are shown once; a file error goes on at the name prompt.
  EXPECT_EQ(occurrences(result.transcript, "'QUIT' OR 'EXIT'"), 1);
  EXPECT_FALSE(result.speaker_log.empty()) << "no beep";
}

const std::string prompt = "ENTER FILE NAME (IM-?????.DAT) [ IM-12.DAT ] ? ";

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyzerFileErrors,
    testing::Values(ErrorCase{"MissingRecording",
                              {"IM-TWO.DAT", "IM-UNITS.DTA"},
                              {"IM-NONE.DAT", "EXIT"},
                              prompt + "IM-NONE.DAT\n\nIM-NONE.DAT, FILE NOT FOUND\n\n" + prompt + "EXIT\n"},
                    ErrorCase{"MissingSettings",
                              {"IM-TWO.DAT"},
                              {"IM-TWO.DAT", "EXIT"},
                              prompt + "IM-TWO.DAT\n\nIM-UNITS.DTA, FILE NOT FOUND\n\n" + prompt + "EXIT\n"},
                    ErrorCase{"MissingDirectory",
                              {"IM-TWO.DAT", "IM-UNITS.DTA"},
                              {"NODIR\\IM-TWO.DAT", "EXIT"},
                              "\nNODIR\\IM-TWO.DAT, BAD FILE NAME\n\n" + prompt + "EXIT\n"},
                    ErrorCase{"LowerCaseQuitIsAName",
                              {"IM-TWO.DAT", "IM-UNITS.DTA"},
                              {"quit", "QUIT"},
                              "\nquit, FILE NOT FOUND\n\n" + prompt + "QUIT\n"},
                    ErrorCase{
                        "NothingToList", {"IM-UNITS.DTA"}, {"EXIT"}, "\n\n, FILE NOT FOUND\n\n" + prompt + "EXIT\n"}),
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
  console::run_program(console, programs::varnostMain);
  EXPECT_NE(host.transcript().find("? IM-TWO.DAT\n\nIM-UNITS.DTA, FILE NOT FOUND\n\n" + prompt +
                                   "IM-TWO.DAT\n\nSORTING MARK AND SPACE ARRAY\n"
                                   "\nPRINT MARK AND SPACE TIMES (y/N) [ N ] ? \n"
                                   "\nUSE ELEMENT LENGTH OR GAP TO SEPERATE (L/g) [ L ] ? \n"
                                   "\nENTER CHARACTER SPEED (WPM) [ 20 ] ? \n"),
            std::string::npos)
      << host.transcript();
}

TEST(AnalyzerFlow, AShortRecordingEndsTheProgramWithItsErrorNumber) {
  const AnalyzerRunDirectory directory;
  directory.copyFixture("IM-UNITS.DTA");
  directory.write("IM-SHORT.DAT", " 20 \r\n 20.0, 20.0\r\n   56, -186\r\n");
  const auto result = runIn(directory, "varnost", {"IM-SHORT.DAT", ""});
  EXPECT_EQ(result.outcome, MachineOutcome::Ended);
  EXPECT_EQ(result.ending_error, 62);  // for the window's terminal line and exit status
  EXPECT_NE(result.transcript.find("? IM-SHORT.DAT\nUNEXPECTED ERROR, ENDING PROGRAM\nERROR # 62 \n"
                                   "\nPRESS ENTER TO CONTINUE ? \n\n"),
            std::string::npos)
      << result.transcript;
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
