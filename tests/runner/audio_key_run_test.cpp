// The hand key heard through the headless microphone, end to end through fistlab-run:
// Quenlow keyed by a 40 WPM tone in a sound file stores what fist-from-audio finds in
// the same file, and a tone keyed by the scripted events stores what the events key.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/recording_numbers.h"
#include "tone/audio_file.h"
#include "tone/keyed_signal.h"

namespace {

namespace fs = std::filesystem;

// One tick of the recorders' clock, in the whole milliseconds a recording keeps.
constexpr int tick_ms = 2;

// PARIS six times at 40 WPM (dots of 30 ms), each element a little off the nominal
// so that the changes fall at every phase of the tick.
std::vector<int> paris_at_40_wpm() {
  const std::vector<std::string> letters = {".--.", ".-", ".-.", "..", "..."};
  std::vector<int> durations;
  int wobble = 0;
  for (int word = 0; word < 6; ++word) {
    for (std::size_t letter = 0; letter < letters.size(); ++letter) {
      for (std::size_t i = 0; i < letters[letter].size(); ++i) {
        if (i > 0) durations.push_back(-31 - wobble % 3);
        durations.push_back((letters[letter][i] == '.' ? 30 : 90) + ++wobble % 5);
      }
      durations.push_back(letter + 1 < letters.size() ? -90 - wobble % 4 : -210 - wobble % 7);
    }
  }
  durations.pop_back();
  return durations;
}

// The stored values of a recording file: without the count, the speeds, the closing
// space and the final 0.
std::vector<int> recorded_values(const fs::path& file) {
  const std::vector<double> numbers = test_support::recording_numbers(file);
  if (numbers.size() < 5) return {};
  return {numbers.begin() + 3, numbers.end() - 2};
}

class AudioKeyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fistlab_audio_key_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const char* name : {"IM-UNITS.DTA", "IM-SEND.TXT"})
      fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, dir_ / name);
    std::ofstream(dir_ / "replies.txt") << "40\nN\nY\n\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a command of the build; returns its exit status and keeps its stderr.
  int run(const std::string& command) {
    const int status = std::system(
        (std::string(FISTLAB_BINARY_DIR) + "/" + command + " >/dev/null 2>" + (dir_ / "err").string()).c_str());
    std::ifstream err(dir_ / "err");
    stderr_text_.assign(std::istreambuf_iterator<char>(err), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Quenlow at 40 WPM, ended with Esc at `esc_seconds`, saved as IM-REC.DAT.
  int record(const std::string& key_options, double esc_seconds, const std::string& events = "") {
    std::ofstream(dir_ / "events.txt") << events << esc_seconds << " press Esc\n";
    return run("programs/fistlab-run quenlow --dir " + dir_.string() + " --replies " + (dir_ / "replies.txt").string() +
               " --events " + (dir_ / "events.txt").string() + " " + key_options);
  }

  // IM-REC.DAT, recorded from the sound file `wav` of PARIS at 40 WPM, holds what
  // fist-from-audio finds in it, each value within one tick.
  void expect_recorded_as_found(const std::string& wav) {
    ASSERT_EQ(run("tools/fist-from-audio " + (dir_ / wav).string() + " " + (dir_ / "IM-FFA.DAT").string()), 0)
        << stderr_text_;
    const std::vector<int> recorded = recorded_values(dir_ / "IM-REC.DAT");
    const std::vector<int> found = recorded_values(dir_ / "IM-FFA.DAT");
    ASSERT_EQ(recorded.size(), paris_at_40_wpm().size());
    ASSERT_EQ(found.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i)
      EXPECT_LE(std::abs(recorded[i] - found[i]), tick_ms) << "value " << i + 1;
  }

  fs::path dir_;
  std::string stderr_text_;
};

TEST_F(AudioKeyRun, QuenlowKeyedByASoundFileStoresWhatFistFromAudioFinds) {
  const std::vector<tone::KeyEdge> edges = tone::edges_of_durations(paris_at_40_wpm(), 1.0037);
  tone::KeyedSignalDescription spec;
  spec.tone_hz = 740;
  spec.signal_to_noise_db = 20;
  spec.seconds = edges.back().at_seconds + 1;
  tone::write_wav_file(dir_ / "keyed.wav", tone::keyed_signal(edges, spec));

  ASSERT_EQ(record("--key audio --microphone " + (dir_ / "keyed.wav").string(), spec.seconds), 0) << stderr_text_;
  EXPECT_NE(stderr_text_.find("Hz (found), delay"), std::string::npos) << stderr_text_;
  expect_recorded_as_found("keyed.wav");
}

// At 6 dB the live key used to record nothing: it keys what fist-from-audio finds. A
// microphone without any keyed tone is said, with how loud it is.
TEST_F(AudioKeyRun, AWeakToneIsFollowedAndNoToneIsSaid) {
  const std::vector<tone::KeyEdge> edges = tone::edges_of_durations(paris_at_40_wpm(), 1.0037);
  tone::KeyedSignalDescription spec;
  spec.tone_hz = 650;
  spec.amplitude = 0.1;
  spec.signal_to_noise_db = 6;
  spec.seed = 3;
  spec.seconds = edges.back().at_seconds + 1;
  tone::write_wav_file(dir_ / "weak.wav", tone::keyed_signal(edges, spec));
  ASSERT_EQ(record("--key audio --microphone " + (dir_ / "weak.wav").string(), spec.seconds), 0) << stderr_text_;
  expect_recorded_as_found("weak.wav");

  tone::write_wav_file(dir_ / "noise.wav", tone::keyed_signal({}, spec));
  ASSERT_EQ(record("--key audio --microphone " + (dir_ / "noise.wav").string(), 3), 0) << stderr_text_;
  EXPECT_NE(stderr_text_.find("audio key: no keyed tone between 300 and 1500 Hz in the "), std::string::npos)
      << stderr_text_;
  EXPECT_NE(stderr_text_.find(" dB of full scale), so the key stays open"), std::string::npos) << stderr_text_;
}

TEST_F(AudioKeyRun, TheScriptedKeyHeardAsATone) {
  std::string events;
  double at = 1.0037;
  for (const int ms : paris_at_40_wpm()) {
    char line[64];
    std::snprintf(line, sizeof line, "%.4f %s\n", at, ms > 0 ? "key-down" : "key-up");
    if (ms > 0) events += line;
    at += std::abs(ms) / 1000.0;
    std::snprintf(line, sizeof line, "%.4f key-up\n", at);
    if (ms > 0) events += line;
  }
  ASSERT_EQ(record("", at + 1, events), 0) << stderr_text_;
  const std::vector<int> keyed = recorded_values(dir_ / "IM-REC.DAT");
  ASSERT_EQ(record("--key audio:700 --microphone tone", at + 1, events), 0) << stderr_text_;
  EXPECT_NE(stderr_text_.find("tone at 700.0 Hz (given)"), std::string::npos) << stderr_text_;
  const std::vector<int> heard = recorded_values(dir_ / "IM-REC.DAT");
  ASSERT_EQ(heard.size(), keyed.size());
  for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_LE(std::abs(heard[i] - keyed[i]), tick_ms) << "value " << i + 1;
}

}  // namespace
