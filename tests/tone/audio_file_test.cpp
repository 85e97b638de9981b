// Sound files of every kind libsndfile reads become one channel at the file's rate;
// a file it cannot read is an error that names it.
#include "tone/audio_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace tone {
namespace {

// Gives each test its own scratch folder and a writer for small stereo files of known content. The
// two channels add up to 0.5 in every frame, so the mix is a constant 0.25 while the first channel
// rises.
class AudioFileTest : public ::testing::Test {
 protected:
  // Two channels: the first a ramp, the second its negative plus 0.5.
  std::filesystem::path write(const std::string& name, int format, int rate) {
    const std::filesystem::path file = folder_ / name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* handle = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(handle, nullptr) << sf_strerror(nullptr);
    std::vector<float> frames;
    for (int i = 0; i < 100; ++i) {
      frames.push_back(static_cast<float>(i) / 200);
      frames.push_back(0.5f - static_cast<float>(i) / 200);
    }
    // The count is in frames, not floats: 100 frames are 200 values.
    sf_writef_float(handle, frames.data(), 100);
    // Closing completes the file; it must come before anything reads it.
    sf_close(handle);
    return file;
  }

  // Must stay declared before folder_, which refers to the path inside it.
  test_support::ScratchDirectory scratch_;
  const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(AudioFileTest, EveryFormatGivesTheFirstChannelOrTheMix) {
  struct Case {
    std::string name;
    int format;
    int rate;
    float tolerance;
  };
  // The tolerance follows the coding: two steps of 1/128 for 8 bits, a few steps of 1/32768 for 16
  // bits, and far more for Vorbis, which is lossy.
  for (const Case& c : {Case{"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1.0f / 64},
                        Case{"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1e-4f},
                        Case{"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 1e-4f},
                        Case{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 11025, 1e-6f},
                        Case{"x.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1e-4f},
                        Case{"x.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 16000, 0.05f}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = write(c.name, c.format, c.rate);
    const AudioSignal first = read_audio_file(file);
    EXPECT_EQ(first.sample_rate_hz, c.rate);
    ASSERT_EQ(first.samples.size(), 100u);
    // Frame 60 holds 60/200 = 0.3 and 0.5 - 0.3 = 0.2, so the mix below is 0.25.
    EXPECT_NEAR(first.samples[60], 0.3f, c.tolerance);
    const AudioSignal mix = read_audio_file(file, ChannelUse::Mix);
    EXPECT_NEAR(mix.samples[60], 0.25f, c.tolerance);
  }
}

TEST_F(AudioFileTest, ASampleThatIsNoFiniteNumberReadsAsSilenceAndAMixStaysFinite) {
  const std::filesystem::path file = folder_ / "odd.wav";
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* handle = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(handle, nullptr) << sf_strerror(nullptr);
  const float loudest = std::numeric_limits<float>::max();
  // Three frames of two channels: a NaN on the second, an infinity on the first, and two values
  // whose plain float sum would overflow.
  const std::vector<float> frames = {
      0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -2.0f, loudest, loudest};
  sf_writef_float(handle, frames.data(), 3);
  sf_close(handle);
  EXPECT_EQ(read_audio_file(file).samples, (std::vector<float>{0.5f, 0, loudest}));
  // The odd values count as 0 before mixing: (0.5 + 0) / 2 = 0.25 and (0 - 2) / 2 = -1. The mean
  // of the two largest floats must be that float, not infinity.
  EXPECT_EQ(read_audio_file(file, ChannelUse::Mix).samples, (std::vector<float>{0.25f, -1, loudest}));
}

TEST_F(AudioFileTest, AFileThatCannotBeReadOrClaimsAnImpossibleRateIsNamed) {
  const std::filesystem::path corrupt = folder_ / "corrupt.wav";
  std::ofstream(corrupt) << "RIFF\x10\0\0\0WAVEjunk";
  // A header claiming 1677729600 Hz, with one sample: beyond any sound device.
  const std::filesystem::path too_fast = folder_ / "fast.wav";
  const char fast_header[] =
      "RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\x64\0\x7d\0\0\x02\0\x10\0data\x02\0\0\0\0\0";
  // Written with an explicit length because the header contains zero bytes; the 1 taken off is the
  // literal's own terminator.
  std::ofstream(too_fast, std::ios::binary).write(fast_header, sizeof fast_header - 1);
  for (const std::filesystem::path& file : {corrupt, too_fast, folder_ / "missing.wav"}) {
    // Caught by hand so that the message can be looked at; an exception of another type would fail
    // the test.
    try {
      read_audio_file(file);
      ADD_FAILURE() << file << " was read";
    } catch (const AudioFileError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tone
