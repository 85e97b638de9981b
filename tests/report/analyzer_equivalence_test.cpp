// The report's figures and pictures are those the analyzer shows an operator who
// presses Enter at every question.
#include <gtest/gtest.h>

#include <sstream>

#include "console/number_format.h"
#include "programs/headless_machine.h"
#include "report/report_run.h"
#include "tests/support/capture_png.h"
#include "tests/support/scratch_directory.h"

namespace report {
namespace {

namespace fs = std::filesystem;

struct AnalyzerCase {
  std::string name;
  std::string program;
  std::string recording;
  std::string settings;
  std::string wordSpeedLabel;
  // The options chosen, and the operator's answers to the overall dialogue that
  // choose them; Enter for the rest.
  AnalysisChoices choices;
  std::vector<std::string> answers;
};

std::optional<pc::Picture> pictureOf(const std::vector<std::uint8_t>& png) {
  return test_support::decode_capture_png(png);
}

class EquivalenceTest : public testing::TestWithParam<AnalyzerCase> {};

TEST_P(EquivalenceTest, FiguresAndPicturesAreTheAnalyzersOwn) {
  const AnalyzerCase& c = GetParam();
  const test_support::ScratchDirectory directory;
  for (const std::string& name : {c.recording, c.settings}) {
    fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, directory.path() / name);
  }
  programs::MachineOptions machine;
  machine.directory = directory.path();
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
  EXPECT_NE(t.find("DOT AND ELEMENT SPACE AVG = " + console::using_format("####.#", overall.figures.unitEstimate)),
            std::string::npos);
  EXPECT_NE(t.find("CHARACTER SPEED = " + console::using_format("###.#", overall.figures.characterSpeed)),
            std::string::npos);
  EXPECT_NE(t.find(c.wordSpeedLabel + console::using_format("###.#", overall.figures.wordSpeed)), std::string::npos);
  EXPECT_NE(t.find("DOT AVG =" + console::using_format("####.#", overall.stats[morse::ElementClass::Dot].average) +
                   " MSEC,  COUNT =" +
                   console::free_format(static_cast<float>(overall.stats[morse::ElementClass::Dot].count))),
            std::string::npos);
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
    const bool display = capture.text.find("MARK RATIO\n") != std::string::npos;
    if (display && !overallShown && capture.text.find("PRESS ENTER TO CONTINUE") != std::string::npos) {
      overallShown = &capture;
    }
    if (display && !wordShown && capture.text.find("CHANGE SCALE") != std::string::npos) wordShown = &capture;
  }
  ASSERT_TRUE(overallShown && wordShown);
  const std::optional<pc::Picture> overallPicture = pictureOf(r->analysis.overallPicture);
  const std::optional<pc::Picture> wordPicture = pictureOf(r->analysis.wordPictures.front());
  ASSERT_TRUE(overallPicture && wordPicture);
  EXPECT_EQ(overallPicture->pixels, pictureOf(overallShown->png)->pixels);
  EXPECT_EQ(wordPicture->pixels, pictureOf(wordShown->png)->pixels);
}

AnalysisChoices gapMethod() {
  AnalysisChoices choices;
  choices.separation = "G";
  choices.markDifferenceRatio = 1.3f;
  choices.spaceDifferenceRatio = 1.4f;
  choices.farnsworthRatio = 1.5f;
  choices.elementMs = 90;
  return choices;
}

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
