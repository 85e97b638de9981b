/*
 * Converts between sound files and mono float signals through libsndfile. Reading decodes block by
 * block and folds each frame into one sample, while writing produces a 16-bit mono WAV. In both
 * directions the handle closes the file on return or throw, and library failures surface as
 * AudioFileError with the file's name.
 */
#include "pc/host/tone/audio_file.h"

#include <sndfile.h>

#include <memory>
#include <string>

namespace tone {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Frames read per call, so that a long file is never held twice at full width.
constexpr sf_count_t block_frames = 4096;

}  // namespace

AudioSignal read_audio_file(const std::filesystem::path& file, ChannelUse channels) {
  const std::string name = file.string();
  SF_INFO info{};
  SndfileHandle handle(sf_open(name.c_str(), SFM_READ, &info));
  // No handle exists yet, so the null argument asks libsndfile for the error of the failed open.
  if (!handle) throw AudioFileError(name + ": cannot read the sound file (" + sf_strerror(nullptr) + ")");
  if (info.channels < 1 || info.samplerate < 1)
    throw AudioFileError(name + ": the sound file has no channel or no sample rate");

  AudioSignal signal;
  signal.sample_rate_hz = info.samplerate;
  // The header's count only sizes the reservation; the loop below ends when a read returns no
  // frames.
  if (info.frames > 0) signal.samples.reserve(static_cast<std::size_t>(info.frames));
  const auto width = static_cast<std::size_t>(info.channels);
  std::vector<float> block(static_cast<std::size_t>(block_frames) * width);
  for (;;) {
    const sf_count_t frames = sf_readf_float(handle.get(), block.data(), block_frames);
    if (frames <= 0) break;
    for (sf_count_t frame = 0; frame < frames; ++frame) {
      const float* first = block.data() + static_cast<std::size_t>(frame) * width;
      if (channels == ChannelUse::First) {
        signal.samples.push_back(first[0]);
        continue;
      }
      // Averaging keeps the mix within the range of its channels: a stereo frame of 0.5 and -0.1
      // gives 0.2.
      float sum = 0;
      for (std::size_t c = 0; c < width; ++c) sum += first[c];
      signal.samples.push_back(sum / static_cast<float>(width));
    }
  }
  // A decoding error and the end of the file can both stop the loop, so the error state tells them
  // apart.
  if (sf_error(handle.get()) != SF_ERR_NO_ERROR)
    throw AudioFileError(name + ": the sound file is damaged (" + sf_strerror(handle.get()) + ")");
  return signal;
}

void write_wav_file(const std::filesystem::path& file, const AudioSignal& signal) {
  const std::string name = file.string();
  SF_INFO info{};
  info.samplerate = signal.sample_rate_hz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SndfileHandle handle(sf_open(name.c_str(), SFM_WRITE, &info));
  if (!handle) throw AudioFileError(name + ": cannot write the sound file (" + sf_strerror(nullptr) + ")");
  // Samples beyond full scale are clipped, not wrapped.
  sf_command(handle.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const auto count = static_cast<sf_count_t>(signal.samples.size());
  if (sf_writef_float(handle.get(), signal.samples.data(), count) != count)
    throw AudioFileError(name + ": cannot write the sound file (" + sf_strerror(handle.get()) + ")");
}

}  // namespace tone
