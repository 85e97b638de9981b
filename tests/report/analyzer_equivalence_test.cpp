// The report's figures and pictures are those the analyzer shows an operator who
// presses Enter at every question.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "console/number_format.h"
#include "fist_recording.h"
#include "programs/headless_machine.h"
#include "report/report_run.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// The pixels of a PNG: its IDAT chunks inflated.
std::vector<std::uint8_t> pngPixels(const std::vector<std::uint8_t>& png) {
  std::vector<std::uint8_t> compressed;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::size_t length =
        (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) | (std::size_t{png[at + 2]} << 8) | png[at + 3];
    const std::string tag(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (tag == "IDAT") {
      compressed.insert(compressed.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    }
    at += 12 + length;
  }
  std::vector<std::uint8_t> pixels(641 * 480);
  uLongf size = static_cast<uLongf>(pixels.size());
  EXPECT_EQ(uncompress(pixels.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())), Z_OK);
  pixels.resize(size);
  return pixels;
}

struct AnalyzerCase {
  std::string program;
  std::string recording;
  std::string settings;
  std::string wordSpeedLabel;
};

class EquivalenceTest : public testing::TestWithParam<AnalyzerCase> {};

TEST_P(EquivalenceTest, FiguresAndPicturesAreTheAnalyzersOwn) {
  const AnalyzerCase& c = GetParam();
  const ScratchDirectory directory("equivalence_" + c.program);
  for (const std::string& name : {c.recording, c.settings}) {
    fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, directory.path() / name);
  }
  programs::MachineOptions machine;
  machine.directory = directory.path();
  machine.replies = {c.recording};
  machine.replies.resize(40);
  const programs::MachineResult shown = programs::run_headless(c.program, machine);

  ReportOptions options;
  options.kitDirectory = FISTLAB_KIT_DIR;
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
  EXPECT_EQ(pngPixels(r->analysis.overallPicture), pngPixels(overallShown->png));
  EXPECT_EQ(pngPixels(r->analysis.wordPictures.front()), pngPixels(wordShown->png));
}

INSTANTIATE_TEST_SUITE_P(KitRecordings, EquivalenceTest,
                         testing::Values(AnalyzerCase{"varnost", "IM-12.DAT", "IM-UNITS.DTA", "WORD SPEED (PARIS) = "},
                                         AnalyzerCase{"keldrin", "AM-29.DAT", "AM-UNITS.DTA", "WORD SPEED (MORSE) = "}),
                         [](const testing::TestParamInfo<AnalyzerCase>& param) { return param.param.program; });

}  // namespace
}  // namespace report
