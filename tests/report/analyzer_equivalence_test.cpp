// The report's figures and pictures are those the analyzer shows an operator who
// presses Enter at every question.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <sstream>

#include "console/number_format.h"
#include "programs/headless_machine.h"
#include "report/html_page.h"
#include "report/report_run.h"
#include "tests/support/capture_png.h"
#include "tests/support/scratch_directory.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// One recording with its settings file, read by both the analyzer and the report. `choices` and
// `answers` state the same decisions twice, once for each side, so an edit to one needs the
// matching edit to the other.
struct AnalyzerCase {
  std::string name;
  std::string program;
  std::string recording;
  std::string settings;
  // The figure is looked for right behind this label, so its closing "= " is part of the match.
  std::string wordSpeedLabel;
  // The options chosen, and the operator's answers to the overall dialogue that
  // choose them; Enter for the rest.
  AnalysisChoices choices;
  std::vector<std::string> answers;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const AnalyzerCase& value, std::ostream* out) { *out << value.name; }

std::optional<pc::Picture> pictureOf(const std::vector<std::uint8_t>& png) {
  return test_support::decode_capture_png(png);
}

// The report's picture is the analyzer's screen without its prompt: the two differ
// only on the text row that shows the prompt.
void expectSameButThePrompt(const pc::Picture& report, const pc::ScreenCapture& shown, const std::string& prompt) {
  // The ASSERT lines below leave this helper and not the test that called it, so a picture that
  // cannot be decoded still lets the caller go on to its next check.
  const std::optional<pc::Picture> screen = pictureOf(shown.png);
  ASSERT_TRUE(screen);
  // Equal pixel counts let one index serve both pictures in the loop below.
  ASSERT_EQ(report.pixels.size(), screen->pixels.size());
  // Stays -1 if no row of the captured text holds the prompt. When several rows hold it, the last
  // one counts.
  int promptRow = -1;
  int row = 0;
  for (std::size_t start = 0; start < shown.text.size(); ++row) {
    // The last row may lack a line break: `find` then gives npos, which `min` cuts to the text's
    // size, and the next start lies past the end and stops the loop.
    const std::size_t end = std::min(shown.text.find('\n', start), shown.text.size());
    if (shown.text.substr(start, end - start).find(prompt) != std::string::npos) promptRow = row;
    start = end + 1;
  }
  ASSERT_GE(promptRow, 0) << prompt;
  const auto width = static_cast<std::size_t>(report.width);
  bool promptDiffers = false;
  for (std::size_t at = 0; at < report.pixels.size(); ++at) {
    // A text row is 16 pixel rows high. In a picture 640 wide, pixel 22400 lies in pixel row 35,
    // and 35 / 16 makes that text row 2.
    const bool inPrompt = static_cast<int>(at / width) / 16 == promptRow;
    if (inPrompt) {
      // Differences in this row are gathered instead of reported, because at least one is
      // required: a row equal in both pictures would mean that the report's picture still shows
      // the prompt.
      promptDiffers = promptDiffers || report.pixels[at] != screen->pixels[at];
    } else if (report.pixels[at] != screen->pixels[at]) {
      ADD_FAILURE() << prompt << ": the pictures differ at pixel " << at % width << "," << at / width;
      // The first difference is enough; going on could add a failure for each of thousands of
      // pixels.
      return;
    }
  }
  EXPECT_TRUE(promptDiffers) << "the prompt \"" << prompt << "\" is in the report's picture";
}

// The figure table of the page: label to value.
std::map<std::string, std::string> figureRows(const std::string& page) {
  std::map<std::string, std::string> rows;
  // Matches rows of exactly two cells without markup inside them, so tables with more columns are
  // passed over. If a label comes twice, `emplace` keeps the first value.
  const std::regex row(R"re(<tr><td class="t">([^<]*)</td><td>([^<]*)</td></tr>)re");
  for (std::sregex_iterator r(page.begin(), page.end(), row), end; r != end; ++r) rows.emplace((*r)[1], (*r)[2]);
  return rows;
}

// A figure as the screen prints it in the pattern: blanks before it to the pattern's width.
std::string padded(const std::string& shown, const std::string& pattern) {
  // "5.2" in "##.#" gets one blank before it. A figure as wide as the pattern or wider is left as
  // it is; the comparison comes first because the unsigned subtraction would wrap round.
  return std::string(pattern.size() > shown.size() ? pattern.size() - shown.size() : 0, ' ') + shown;
}

class EquivalenceTest : public testing::TestWithParam<AnalyzerCase> {};

// Runs the analyzer with scripted replies and the report with the same choices, then compares them
// three ways: the report's numbers formatted as the screen prints them, the pictures pixel by
// pixel, and the figures read back from the HTML page.
TEST_P(EquivalenceTest, FiguresAndPicturesAreTheAnalyzersOwn) {
  const AnalyzerCase& c = GetParam();
  const test_support::ScratchDirectory directory;
  // The scratch directory becomes the machine's directory, so the analyzer finds both files by
  // their bare names, and the report is given the same copy of the recording.
  for (const std::string& name : {c.recording, c.settings}) {
    fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, directory.path() / name);
  }
  programs::MachineOptions machine;
  machine.directory = directory.path();
  // The first question is for the recording's name. The case's answers follow, and the resize
  // fills up to 60 with empty replies, each an Enter: a case with four answers gets 55 of them. A
  // list longer than 60 would be cut.
  machine.replies = {c.recording};
  machine.replies.insert(machine.replies.end(), c.answers.begin(), c.answers.end());
  machine.replies.resize(60);
  const programs::MachineResult shown = programs::run_headless(c.program, machine);

  ReportOptions options;
  options.kitDirectory = FISTLAB_KIT_DIR;
  options.choices = c.choices;
  std::ostringstream errors;
  const std::optional<ReportedRecording> r =
      reportRecording(options, directory.path() / c.recording, std::nullopt, Pictures::Capture, errors);
  ASSERT_TRUE(r) << errors.str();
  const PassRecord& overall = r->analysis.overall;

  const std::string& t = shown.transcript;
  // Comparing the printed form and not the floats makes rounding part of the test: a figure that
  // differs in the last printed digit is not found in the transcript.
  EXPECT_NE(t.find("DOT AND ELEMENT SPACE AVG = " + console::using_format("####.#", overall.figures.unitEstimate)),
            std::string::npos);
  EXPECT_NE(t.find("CHARACTER SPEED = " + console::using_format("###.#", overall.figures.characterSpeed)),
            std::string::npos);
  EXPECT_NE(t.find(c.wordSpeedLabel + console::using_format("###.#", overall.figures.wordSpeed)), std::string::npos);
  // There is no blank after "DOT AVG =" or "COUNT =" because the formatted numbers bring their
  // own; adding one here would break the match.
  EXPECT_NE(t.find("DOT AVG =" + console::using_format("####.#", overall.stats[morse::ElementClass::Dot].average) +
                   " MSEC,  COUNT =" +
                   console::free_format(static_cast<float>(overall.stats[morse::ElementClass::Dot].count))),
            std::string::npos);
  // The lines below take the front of `words`, which needs at least one word.
  ASSERT_FALSE(r->analysis.words.empty());
  const PassRecord& first = r->analysis.words.front().report;
  EXPECT_NE(t.find("STATISTICS OF WORD #" + console::free_format(1) + "OF" +
                   console::free_format(static_cast<float>(first.wordTotal)) + ": " + first.title),
            std::string::npos);
  EXPECT_EQ(r->analysis.wordPictures.size(), r->analysis.words.size());

  // The analyzer's captures: the overall display waiting for Enter, then the first
  // word's display asking about the scale.
  const pc::ScreenCapture* overallShown = nullptr;
  const pc::ScreenCapture* wordShown = nullptr;
  for (const pc::ScreenCapture& capture : shown.captures) {
    // The line break is part of the search, so "MARK RATIO" counts only where it ends a line of
    // the screen.
    const bool display = capture.text.find("MARK RATIO\n") != std::string::npos;
    // Each pointer is set once, to the first capture that fits, because later words bring up the
    // same kind of display again. The pointers lead into `shown`, which must outlive them.
    if (display && !overallShown && capture.text.find("PRESS ENTER TO CONTINUE") != std::string::npos) {
      overallShown = &capture;
    }
    if (display && !wordShown && capture.text.find("CHANGE SCALE") != std::string::npos) wordShown = &capture;
  }
  ASSERT_TRUE(overallShown && wordShown);
  const std::optional<pc::Picture> overallPicture = pictureOf(r->analysis.overallPicture);
  const std::optional<pc::Picture> wordPicture = pictureOf(r->analysis.wordPictures.front());
  ASSERT_TRUE(overallPicture && wordPicture);
  expectSameButThePrompt(*overallPicture, *overallShown, "PRESS ENTER TO CONTINUE");
  expectSameButThePrompt(*wordPicture, *wordShown, "CHANGE SCALE");

  // Every figure the page calls the analyzer's is the statistics screen's, its sign
  // and rounding included.
  const std::map<std::string, std::string> page = figureRows(htmlPage(*r));
  // An absent label becomes "(missing)", so the check that uses it fails with a readable text
  // instead of dereferencing the end of the map.
  auto shows = [&](const std::string& label) {
    const auto found = page.find(label);
    return found == page.end() ? std::string("(missing)") : found->second;
  };
  const std::string weighting = shows("dot weighting");
  const std::size_t comma = weighting.find(", ");
  ASSERT_NE(comma, std::string::npos) << weighting;
  // The page joins the weighting and its signed percentage. With "0.950, -5.0 %" the comma is at
  // 5, the sign at 7 and the percentage starts at 8. The screen pads between the sign and the
  // digits, so the sign is taken out first and "5.0 %" is padded on its own.
  const std::string percent = weighting.substr(comma + 3);
  EXPECT_NE(t.find("DOT WEIGHTING = " + padded(weighting.substr(0, comma), "##.###") + ",  " + weighting[comma + 2] +
                   padded(percent, "##.# %")),
            std::string::npos)
      << weighting;
  EXPECT_NE(t.find("DOT AND ELEMENT SPACE AVG = " + padded(shows("dot and element space average (ms)"), "####.#")),
            std::string::npos);
  for (const auto& [label, screen] : std::vector<std::pair<std::string, std::string>>{
           {"dash to dot ratio", "DASH TO DOT RATIO = "},
           {"letter space to element space", "CHARACTER SPACE TO ELEMENT SPACE RATIO = "},
           {"word space to element space", "WORD SPACE TO ELEMENT SPACE RATIO = "}}) {
    const std::string value = shows(label);
    // The separator is 15 characters long, hence `at + 15` below. "3.1, no weighting 3.0" splits
    // into "3.1" and "3.0", which the screen prints in two fields of their own.
    const std::size_t at = value.find(", no weighting ");
    ASSERT_NE(at, std::string::npos) << label << ": " << value;
    EXPECT_NE(t.find(screen + padded(value.substr(0, at), "##.#") +
                     ",  NO WEIGHTING = " + padded(value.substr(at + 15), "##.#")),
              std::string::npos)
        << label << ": " << value;
  }
  EXPECT_NE(t.find("DOT SPEED = " + padded(shows("dot speed (per second)"), "##.##") + " PER SEC"), std::string::npos);
  EXPECT_NE(t.find("CHARACTER SPEED = " + padded(shows("character speed (WPM)"), "###.#") + " WPM"), std::string::npos);
  EXPECT_NE(t.find(c.wordSpeedLabel + padded(shows("word speed (WPM)"), "###.#") + " WPM"), std::string::npos);
}

// The same choices as the answers "", "G", "1.3", "1.4", "", "", "1.5", "90" of the
// VarnostGapMethod case. The empty answers stand for the members left at their defaults.
AnalysisChoices gapMethod() {
  AnalysisChoices choices;
  choices.separation = "G";
  choices.markDifferenceRatio = 1.3f;
  choices.spaceDifferenceRatio = 1.4f;
  choices.farnsworthRatio = 1.5f;
  choices.elementMs = 90;
  return choices;
}

// The counterpart of the answers "", "", "17", "16" in the KeldrinOtherSpeeds case.
AnalysisChoices otherSpeeds() {
  AnalysisChoices choices;
  choices.characterWpm = 17;
  choices.overallWpm = 16;
  return choices;
}

INSTANTIATE_TEST_SUITE_P(
    KitRecordings, EquivalenceTest,
    testing::Values(AnalyzerCase{"Varnost", "varnost", "IM-12.DAT", "IM-UNITS.DTA", "WORD SPEED (PARIS) = ", {}, {}},
                    AnalyzerCase{"Keldrin", "keldrin", "AM-29.DAT", "AM-UNITS.DTA", "WORD SPEED (MORSE) = ", {}, {}},
                    AnalyzerCase{"VarnostGapMethod",
                                 "varnost",
                                 "IM-12.DAT",
                                 "IM-UNITS.DTA",
                                 "WORD SPEED (PARIS) = ",
                                 gapMethod(),
                                 {"", "G", "1.3", "1.4", "", "", "1.5", "90"}},
                    AnalyzerCase{"KeldrinOtherSpeeds",
                                 "keldrin",
                                 "AM-29.DAT",
                                 "AM-UNITS.DTA",
                                 "WORD SPEED (MORSE) = ",
                                 otherSpeeds(),
                                 {"", "", "17", "16"}}),
    [](const testing::TestParamInfo<AnalyzerCase>& param) { return param.param.name; });

}  // namespace
}  // namespace report
