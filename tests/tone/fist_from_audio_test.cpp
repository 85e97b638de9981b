// fist-from-audio round trip: the kit's sample recording played as the recorders'
// sidetone plays it (every duration waited out in whole ticks, at 776.8 Hz), saved as
// a WAV file, and made into a recording again: value by value, the same durations.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recording_numbers.h"
#include "tests/support/scratch_directory.h"
#include "tone/audio_file.h"
#include "tone/keyed_signal.h"

namespace tone {
namespace {

constexpr double tick_ms = 2386.0 / 1193.180;
constexpr double sidetone_hz = 1193180.0 / 1536;

class FistFromAudioTest : public ::testing::Test {
 protected:
  // The exit status and then, after a blank, all the command printed.
  std::string run(const std::string& command) {
    const int status = std::system((command + " > " + (folder_ / "output.log").string() + " 2>&1").c_str());
    return std::to_string(WEXITSTATUS(status)) + " " + scratch_.read("output.log");
  }

  const std::string tool_ = FISTLAB_BINARY_DIR "/tools/fist-from-audio";
  test_support::ScratchDirectory scratch_;
  const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(FistFromAudioTest, APlayedRecordingComesBackValueByValue) {
  const std::vector<double> original = test_support::recording_numbers(FISTLAB_KIT_DIR "/IM-12.DAT");
  const auto count = static_cast<std::size_t>(original[0]);
  std::vector<int> played;
  for (std::size_t i = 3; i + 1 < 3 + count; ++i) {
    const double ms = std::abs(original[i]);
    played.push_back(static_cast<int>(std::ceil(ms / tick_ms) * tick_ms) * (original[i] > 0 ? 1 : -1));
  }
  const std::vector<KeyEdge> edges = edges_of_durations(played, 0.5);
  KeyedSignalDescription spec;
  spec.tone_hz = sidetone_hz;
  spec.signal_to_noise_db = 25;
  spec.seconds = edges.back().at_seconds + 1;
  write_wav_file(folder_ / "played.wav", keyed_signal(edges, spec));

  const std::string output =
      run(tool_ + " " + (folder_ / "played.wav").string() + " " + (folder_ / "IM-BACK.DAT").string());
  ASSERT_TRUE(output.starts_with("0 ")) << output;
  EXPECT_NE(output.find("tone at 776."), std::string::npos) << output;
  const std::vector<double> back = test_support::recording_numbers(folder_ / "IM-BACK.DAT");
  ASSERT_EQ(back[0], original[0]);
  EXPECT_NEAR(back[1], original[1], 1.5);  // character speed, from the played values
  EXPECT_NEAR(back[2], original[2], 1.5);
  // The last played space is the recorder's closing space, not keyed: it is made again.
  for (std::size_t i = 0; i + 1 < played.size(); ++i) EXPECT_NEAR(back[3 + i], played[i], 1.0) << "value " << i + 1;
}

TEST_F(FistFromAudioTest, BadInputIsNamedAndNothingIsWritten) {
  std::ofstream(folder_ / "noise.wav") << "not a sound file";
  write_wav_file(folder_ / "silence.wav", AudioSignal{std::vector<float>(8000, 0.0f), 8000});
  write_wav_file(folder_ / "one-sample.wav", AudioSignal{{0.5f}, 8000});
  // A file that cannot be read is 2, as a bad command line; one without keying 1.
  for (const auto& [name, status] : {std::pair{"noise.wav", "2 "}, std::pair{"silence.wav", "1 "},
                                     std::pair{"one-sample.wav", "1 "}, std::pair{"missing.wav", "2 "}}) {
    const std::string output = run(tool_ + " " + (folder_ / name).string() + " " + (folder_ / "IM-OUT.DAT").string());
    EXPECT_TRUE(output.starts_with(status)) << output;
    EXPECT_NE(output.find(name), std::string::npos) << output;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "IM-OUT.DAT"));
}

}  // namespace
}  // namespace tone
