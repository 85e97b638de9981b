// Sound files read through libsndfile: any PCM or float WAV, FLAC or Ogg, at any
// rate, as one channel of samples from -1 to 1 (a sample that is not a finite number
// reads as 0).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tone {

struct AudioSignal {
  std::vector<float> samples;  // -1 .. 1; a float file may go beyond
  int sample_rate_hz = 0;
};

// Which channel of a file with several becomes the signal.
enum class ChannelUse { First, Mix };

// A file that cannot be opened or read, or claims a sample rate above 768 kHz; the
// message names the file and the reason.
struct AudioFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

AudioSignal read_audio_file(const std::filesystem::path& file, ChannelUse channels = ChannelUse::First);

// Writes a mono 16-bit PCM WAV file (for tests, benchmarks and the tools).
void write_wav_file(const std::filesystem::path& file, const AudioSignal& signal);

}  // namespace tone
