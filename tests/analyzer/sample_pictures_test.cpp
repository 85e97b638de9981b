// The histogram screens of the kit's sample recordings with every answer left at its
// default, against stored pictures, pixel for pixel: Keldrin's overall display of
// AM-29.DAT and Varnost's display of the first word of IM-12.DAT.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "programs/headless_machine.h"
#include "tests/analyzer/analyzer_run.h"
#include "tests/support/capture_png.h"
#include "tests/support/expected_picture.h"
#include "tests/support/scratch_directory.h"

namespace analyzer {
namespace {

struct SampleScreen {
  const char* program;
  const char* recording;
  const char* settings;
  const char* shown;  // a text of the screen, the first capture holding it is the one
  const char* picture;
};

TEST(SamplePictures, HistogramScreensOfTheKitRecordings) {
  const SampleScreen screens[] = {
      {"keldrin", "AM-29.DAT", "AM-UNITS.DTA", "MARK RATIO", "expected/pictures/keldrin-AM-29-overall.png"},
      {"varnost", "IM-12.DAT", "IM-UNITS.DTA", "CHANGE SCALE", "expected/pictures/varnost-IM-12-word-1.png"},
  };
  for (const SampleScreen& s : screens) {
    SCOPED_TRACE(s.picture);
    const test_support::ScratchDirectory directory;
    directory.copy_in(std::filesystem::path(FISTLAB_KIT_DIR) / s.recording);
    directory.copy_in(std::filesystem::path(FISTLAB_KIT_DIR) / s.settings);
    const programs::MachineResult result =
        programs::run_headless(s.program, {.directory = directory.path(), .replies = enters(30)});
    std::optional<pc::Picture> picture;
    for (const pc::ScreenCapture& capture : result.captures) {
      if (capture.text.find(s.shown) == std::string::npos) continue;
      picture = test_support::decode_capture_png(capture.png);
      break;
    }
    ASSERT_TRUE(picture.has_value()) << "no screen shows " << s.shown;
    EXPECT_TRUE(test_support::matches_picture(*picture, s.picture));
  }
}

}  // namespace
}  // namespace analyzer
