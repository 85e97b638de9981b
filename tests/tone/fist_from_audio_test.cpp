// fist-from-audio end to end: the kit's sample recording played as the recorders'
// sidetone plays it (every duration waited out in whole ticks, at 776.8 Hz), saved as
// a WAV file, and made into a recording again: value by value, the same durations;
// its command line, its refusals and its safe save.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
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
#include "tone/keying_score.h"

namespace tone {
namespace {

// 2386 counts at 1193.180 counts a millisecond: just under 2 ms.
constexpr double tick_ms = 2386.0 / 1193.180;
// About 776.81 Hz, hence the "tone at 776." looked for in the output below.
constexpr double sidetone_hz = 1193180.0 / 1536;

// Runs the built command as a child process through the shell, with its files in a scratch folder
// of the test's own. The tests look only at the exit status, the printed text and the files left
// behind.
class FistFromAudioTest : public ::testing::Test {
 protected:
  // The exit status and then, after a blank, all the command printed.
  std::string run(const std::string& command) {
    // Both output streams go to one log, which each run overwrites.
    const int status = std::system((command + " > " + (folder_ / "output.log").string() + " 2>&1").c_str());
    // The blank after the status matters to the callers: "1 " cannot match a status such as 134.
    return std::to_string(WEXITSTATUS(status)) + " " + scratch_.read("output.log");
  }

  std::string convert(const std::string& arguments) { return run(tool_ + " " + arguments); }
  std::string in(const std::string& name) const { return (folder_ / name).string(); }

  // Dots, dashes and spaces at 20 WPM for `seconds`, as a WAV file; their edges.
  std::vector<KeyEdge> keyed_file(const std::string& name, KeyedSignalDescription description, double seconds = 8) {
    std::vector<int> durations;
    // Counts 0.12 s for each mark and space, the length of a dot and its gap. For 8 seconds i runs
    // from 0 to 57, which makes 58 pairs.
    for (int i = 0; 0.6 + 0.12 * i < seconds - 0.5; ++i) {
      // At 20 WPM a dot lasts 1200 / 20 = 60 ms and a dash 180. Every third mark is a dash.
      durations.push_back(i % 3 == 0 ? 180 : 60);
      // Spaces are negative. Every seventh is a word space, and every fourth a letter space unless
      // it is already a word space, as at i = 27.
      durations.push_back(i % 7 == 6 ? -420 : (i % 4 == 3 ? -180 : -60));
    }
    const std::vector<KeyEdge> edges = edges_of_durations(durations, 0.6);
    // Dashes and longer spaces make the signal outlast `seconds`, so the true length is taken from
    // the last edge, with half a second of quiet after it.
    description.seconds = edges.back().at_seconds + 0.5;
    write_wav_file(folder_ / name, keyed_signal(edges, description));
    return edges;
  }

  const std::string tool_ = FISTLAB_BINARY_DIR "/tools/fist-from-audio";
  // Must stay declared before folder_, which refers to the path inside it.
  test_support::ScratchDirectory scratch_;
  const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(FistFromAudioTest, APlayedRecordingComesBackValueByValue) {
  const std::vector<double> original = test_support::recording_numbers(FISTLAB_KIT_DIR "/IM-12.DAT");
  const auto count = static_cast<std::size_t>(original[0]);
  std::vector<int> played;
  // The values start at index 3, after the count and two speeds. The bound leaves out the last of
  // them, so count - 1 are played.
  for (std::size_t i = 3; i + 1 < 3 + count; ++i) {
    const double ms = std::abs(original[i]);
    // Rounds up to whole ticks, then down to whole milliseconds, and puts the sign back: 60 ms is
    // 30.005 ticks, so 31 ticks, 61.99 ms, and 61 is played.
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
  // The count must agree exactly, including the final value that was not played.
  ASSERT_EQ(back[0], original[0]);
  EXPECT_NEAR(back[1], original[1], 1.5);  // character speed, from the played values
  EXPECT_NEAR(back[2], original[2], 1.5);
  // The last played space is the recorder's closing space, not keyed: it is made again.
  for (std::size_t i = 0; i + 1 < played.size(); ++i) EXPECT_NEAR(back[3 + i], played[i], 1.0) << "value " << i + 1;
}

TEST_F(FistFromAudioTest, BadInputIsNamedAndNothingIsWritten) {
  std::ofstream(folder_ / "noise.wav") << "not a sound file";
  write_wav_file(folder_ / "silence.wav", AudioSignal{std::vector<float>(8000, 0.0f), 8000});
  // The shortest signal there can be: it must end as a file without keying, not as a crash.
  write_wav_file(folder_ / "one-sample.wav", AudioSignal{{0.5f}, 8000});
  // A file that cannot be read is 2, as a bad command line; one without keying 1.
  for (const auto& [name, status] : {std::pair{"noise.wav", "2 "}, std::pair{"silence.wav", "1 "},
                                     std::pair{"one-sample.wav", "1 "}, std::pair{"missing.wav", "2 "}}) {
    const std::string output = run(tool_ + " " + (folder_ / name).string() + " " + (folder_ / "IM-OUT.DAT").string());
    EXPECT_TRUE(output.starts_with(status)) << output;
    EXPECT_NE(output.find(name), std::string::npos) << output;
  }
  // All four runs were given the same output name, so one look after the loop covers them.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "IM-OUT.DAT"));
}

TEST_F(FistFromAudioTest, TheCommandLineIsInPlainWordsAndEachErrorNamesItsOption) {
  const std::string help = convert("--help");
  ASSERT_TRUE(help.starts_with("0 ")) << help;
  for (const char* internal : {"ENUM", "TEXT", "REQUIRED", "FLOAT", "->", "[50 - 20000]"})
    EXPECT_EQ(help.find(internal), std::string::npos) << internal << " in\n" << help;
  EXPECT_NE(help.find("international when not given"), std::string::npos) << help;
  EXPECT_NE(help.find("--force"), std::string::npos) << help;

  // A readable file, so the errors below can come only from the arguments. It is silent, so a
  // command line wrongly accepted would end in status 1 instead of 2.
  write_wav_file(folder_ / "x.wav", AudioSignal{std::vector<float>(8000, 0.0f), 8000});
  const std::string x = in("x.wav");
  const std::string out = in("IM-X.DAT");
  // The first two cases lack file names as well, yet the unknown option must be the error
  // reported.
  for (const auto& [arguments, said] :
       {std::pair<std::string, std::string>{"--bogus", "unknown option --bogus"},
        {"--bogus " + x, "unknown option --bogus"},
        {"--form klingon " + x + " " + out, "--form: \"klingon\" is not a code form: american or international"},
        {"--hz 5 " + x + " " + out, "--hz: \"5\" is not a pitch from 50 to 20000 Hz"},
        {"--hz=7x " + x + " " + out, "--hz: \"7x\" is not a pitch from 50 to 20000 Hz"},
        {x, "the recording file OUT is not given"},
        {"", "the sound file IN is not given"},
        {x + " " + out + " third", "one argument too many: \"third\""}}) {
    const std::string output = convert(arguments);
    EXPECT_TRUE(output.starts_with("2 fist-from-audio: " + said + "\nusage: fist-from-audio IN OUT")) << output;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(FistFromAudioTest, AnExistingRecordingIsKeptUnlessForced) {
  keyed_file("keyed.wav", {});
  const std::filesystem::path out = scratch_.write("IM-OLD.DAT", "old\r\n");
  const std::string refused = convert(in("keyed.wav") + " " + out.string());
  EXPECT_TRUE(refused.starts_with("2 fist-from-audio: " + out.string() + " exists already: give --force")) << refused;
  // A refusal must leave the old bytes as they were, not just report an error.
  EXPECT_EQ(scratch_.read("IM-OLD.DAT"), "old\r\n");
  const std::string forced = convert("--force " + in("keyed.wav") + " " + out.string());
  ASSERT_TRUE(forced.starts_with("0 ")) << forced;
  // The keyed file has 58 marks with their spaces, so a real recording holds well over 50 values.
  EXPECT_GT(test_support::recording_numbers(out)[0], 50);
}

// A write that fails half way (here the file size limit, as a full disk would) leaves
// the old recording whole and no temporary file behind.
TEST_F(FistFromAudioTest, AFailedWriteLeavesTheOldRecordingWhole) {
  // 40 seconds give 325 pairs of mark and space, enough for the recording to outgrow the file size
  // limit set below.
  keyed_file("long.wav", {}, 40);
  std::string old = "3\r\n 20.0, 20.0\r\n   60,  -60,    0\r\n";
  old.resize(900, ' ');
  scratch_.write("IM-OLD.DAT", old);
  // Going over the limit normally kills the process with SIGXFSZ. Ignoring the signal, which
  // carries over through exec, makes the write fail with an error instead, and that is the path
  // under test. The limit holds only in this child shell, so the test's own writes are unaffected.
  const std::string output = run("sh -c \"trap '' XFSZ; ulimit -f 1; exec " + tool_ + " --force " + in("long.wav") +
                                 " " + in("IM-OLD.DAT") + "\"");
  EXPECT_TRUE(output.starts_with("1 fist-from-audio: cannot write the recording")) << output;
  EXPECT_EQ(scratch_.read("IM-OLD.DAT"), old);
  // Looks through the whole folder, since a temporary file's full name is not known here, only its
  // extension.
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
}

// The Ogg CRC: polynomial 0x04c11db7, not reflected, from 0.
std::uint32_t ogg_crc(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Each byte enters at the top. The one-byte input 0x01 starts as 0x01000000, is shifted seven
    // times to 0x80000000, and the eighth shift drops the top bit and leaves 0x04c11db7.
    crc ^= static_cast<std::uint32_t>(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// An Ogg Vorbis file whose last page claims a granule position (its length in
// samples) near 2^63, with a valid checksum.
void write_ogg_claiming_a_huge_length(const std::filesystem::path& file) {
  SF_INFO info{};
  info.samplerate = 16000;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* handle = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(handle, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples(320000);  // pages enough that the last is not the first with sound
  // A steady tone at half of full scale: 0.27 radians a sample at 16000 Hz is about 688 Hz, for 20
  // seconds.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * static_cast<float>(std::sin(0.27 * static_cast<double>(i)));
  sf_writef_float(handle, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(handle);
  std::ifstream reading(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(reading)), std::istreambuf_iterator<char>());
  std::size_t last = 0;
  // Runs through the whole file and keeps the last page found. The bound keeps that page's 27
  // header bytes inside the buffer.
  for (std::size_t at = 0; at + 27 < bytes.size(); ++at)
    if (bytes[at] == 'O' && bytes[at + 1] == 'g' && bytes[at + 2] == 'g' && bytes[at + 3] == 'S') last = at;
  // Byte 26 counts the segments, and a table with one length byte for each follows the header. The
  // page is header, table and segments: lengths 255 and 10 make 27 + 2 + 265 = 294 bytes.
  const std::size_t segments = bytes[last + 26];
  std::size_t size = 27 + segments;
  for (std::size_t s = 0; s < segments; ++s) size += bytes[last + 27 + s];
  // The granule position is eight bytes, lowest first. 0x7f in the top byte keeps it positive as a
  // signed number: 0x7ff0f0f0f0f0f0f0.
  for (int b = 0; b < 8; ++b) bytes[last + 6 + b] = b == 7 ? 0x7f : 0xf0;
  // The checksum is computed with its own field set to zero, so this must come before ogg_crc and
  // after every other change to the page.
  for (int b = 0; b < 4; ++b) bytes[last + 22 + b] = 0;
  const std::uint32_t crc = ogg_crc(bytes.data() + last, size);
  // Stored lowest byte first, as the format requires.
  for (int b = 0; b < 4; ++b) bytes[last + 22 + b] = static_cast<unsigned char>(crc >> (8 * b));
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Makes sure the library accepts the altered page and believes its length; otherwise the test
  // using this file would prove nothing about huge lengths.
  SF_INFO claimed{};
  handle = sf_open(file.c_str(), SFM_READ, &claimed);
  ASSERT_NE(handle, nullptr) << sf_strerror(nullptr);
  sf_close(handle);
  EXPECT_GT(claimed.frames, sf_count_t{1} << 40);
}

TEST_F(FistFromAudioTest, ADamagedOggEndsInOneLineNotAnAbort) {
  write_ogg_claiming_a_huge_length(folder_ / "huge.ogg");
  const std::string output = convert(in("huge.ogg") + " " + in("IM-OGG.DAT"));
  // Either kind of refusal will do, but a status of 134 from an abort matches neither because of
  // the blank.
  ASSERT_TRUE(output.starts_with("1 ") || output.starts_with("2 ")) << output;
  EXPECT_NE(output.find("huge.ogg"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  // The shell reports a process ended by signal n as 128 + n, and SIGABRT is 6. Only the abort is
  // ruled out here; how this program ends otherwise is left open.
  const std::string run_output = run(FISTLAB_BINARY_DIR "/programs/fistlab-run quenlow --microphone " + in("huge.ogg"));
  EXPECT_FALSE(run_output.starts_with("134 ")) << run_output;
}

TEST_F(FistFromAudioTest, TheChannelWithTheToneIsFoundAndNamed) {
  const std::vector<KeyEdge> edges = keyed_file("left.wav", {});
  const AudioSignal keyed = read_audio_file(folder_ / "left.wav");
  // Channel 1 noise only, channel 2 the keyed tone.
  SF_INFO info{};
  info.samplerate = keyed.sample_rate_hz;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  const std::filesystem::path stereo = folder_ / "stereo.wav";
  SNDFILE* handle = sf_open(stereo.c_str(), SFM_WRITE, &info);
  ASSERT_NE(handle, nullptr);
  std::vector<float> frames;
  // A fixed start makes the noise the same in every run. The unsigned arithmetic below wraps at
  // 2^32 by definition.
  std::uint32_t noise = 1;
  for (const float sample : keyed.samples) {
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 lie from 0 up to but not including 1, so the noise stays
    // within -0.15 and 0.15.
    frames.push_back(0.3f * (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f));
    frames.push_back(sample);
  }
  sf_writef_float(handle, frames.data(), static_cast<sf_count_t>(keyed.samples.size()));
  sf_close(handle);
  const std::string output = convert(stereo.string() + " " + in("IM-ST.DAT"));
  ASSERT_TRUE(output.starts_with("0 ")) << output;
  EXPECT_NE(output.find("(found) on channel 2 of 2"), std::string::npos) << output;
  // The recording has one value more than the signal has edges, so no edge was lost and none was
  // made up from the noise.
  EXPECT_EQ(test_support::recording_numbers(folder_ / "IM-ST.DAT")[0], static_cast<double>(edges.size() + 1));
  const std::string mixed = convert("--mix " + stereo.string() + " " + in("IM-MIX.DAT"));
  EXPECT_NE(mixed.find("on the mix of 2 channels"), std::string::npos) << mixed;
}

// A tone 3 dB over the noise is followed, with a warning, where it used to be refused.
TEST_F(FistFromAudioTest, AWeakToneIsFollowedWithAWarning) {
  KeyedSignalDescription description;
  // Below the 6 dB at which the warning starts, so the run must succeed and still say so.
  description.signal_to_noise_db = 3;
  description.seed = 5;
  const std::vector<KeyEdge> edges = keyed_file("weak.wav", description, 20);
  const std::string output = convert(in("weak.wav") + " " + in("IM-WEAK.DAT"));
  ASSERT_TRUE(output.starts_with("0 ")) << output;
  EXPECT_NE(output.find("warning: the tone is weak (under 6 dB)"), std::string::npos) << output;
  const std::vector<double> values = test_support::recording_numbers(folder_ / "IM-WEAK.DAT");
  // In this much noise a few edges may be lost or added: 20 seconds give 158 pairs, about 316
  // edges, and 5% of them allows a difference of about 16.
  EXPECT_NEAR(values[0], static_cast<double>(edges.size() + 1), 0.05 * static_cast<double>(edges.size()));
}

}  // namespace
}  // namespace tone
