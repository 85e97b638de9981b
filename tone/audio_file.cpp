#include "tone/audio_file.h"

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <string>

namespace tone {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// A float file can hold any bit pattern; a sample that is no finite number is heard
// as silence rather than spreading through every figure computed from it.
float finite_or_silence(float x) { return std::isfinite(x) ? x : 0.0f; }

// The fastest rate sound devices record at. A header that claims more is damaged, and
// believed it would size the pitch search's frames in gigabytes.
constexpr int highest_sample_rate_hz = 768000;

// Frames read per call, so that a long file is never held twice at full width.
constexpr sf_count_t block_frames = 4096;

}  // namespace

AudioSignal read_audio_file(const std::filesystem::path& file, ChannelUse channels) {
  const std::string name = file.string();
  SF_INFO info{};
  SndfileHandle handle(sf_open(name.c_str(), SFM_READ, &info));
  if (!handle) throw AudioFileError(name + ": cannot read the sound file (" + sf_strerror(nullptr) + ")");
  if (info.channels < 1 || info.samplerate < 1)
    throw AudioFileError(name + ": the sound file has no channel or no sample rate");
  if (info.samplerate > highest_sample_rate_hz)
    throw AudioFileError(name + ": the sound file's sample rate of " + std::to_string(info.samplerate) +
                         " Hz is beyond any sound device's");

  AudioSignal signal;
  signal.sample_rate_hz = info.samplerate;
  if (info.frames > 0) signal.samples.reserve(static_cast<std::size_t>(info.frames));
  const auto width = static_cast<std::size_t>(info.channels);
  std::vector<float> block(static_cast<std::size_t>(block_frames) * width);
  for (;;) {
    const sf_count_t frames = sf_readf_float(handle.get(), block.data(), block_frames);
    if (frames <= 0) break;
    for (sf_count_t frame = 0; frame < frames; ++frame) {
      const float* first = block.data() + static_cast<std::size_t>(frame) * width;
      if (channels == ChannelUse::First) {
        signal.samples.push_back(finite_or_silence(first[0]));
        continue;
      }
      // Summed in double: the mean of finite samples is finite, their float sum may not be.
      double sum = 0;
      for (std::size_t c = 0; c < width; ++c) sum += finite_or_silence(first[c]);
      signal.samples.push_back(static_cast<float>(sum / static_cast<double>(width)));
    }
  }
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
