// Sound files read through libsndfile: any PCM or float WAV, FLAC or Ogg, at any
// rate, as one channel of samples from -1 to 1 (a sample that is not a finite number
// reads as 0), a block at a time or whole.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tone {

struct AudioSignal {
  std::vector<float> samples;  // -1 .. 1; a float file may go beyond
  int sample_rate_hz = 0;
};

// Which channel of a file with several becomes the signal.
enum class ChannelUse { First, Mix };

// A file that cannot be opened or read, or claims a sample rate above 768 kHz; the
// message names the file and the reason, on one line.
struct AudioFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SoundFileReader {
 public:
  explicit SoundFileReader(const std::filesystem::path& file);
  ~SoundFileReader();
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  int sample_rate_hz() const { return sample_rate_hz_; }
  int channels() const { return channels_; }
  const std::string& name() const { return name_; }
  // The frames the header claims, when the file's size can hold them (a compressed
  // file at most 16 to a byte): a size to reserve, never believed beyond that.
  std::size_t likely_frames() const { return likely_frames_; }

  // The next block of one channel (counted from 0), or of the mix of them all when
  // none is given; empty at the end of the file.
  std::span<const float> read(std::optional<int> channel);
  // Back to the first sample.
  void rewind();

 private:
  struct Handle;
  void open();

  std::filesystem::path file_;
  std::string name_;
  std::unique_ptr<Handle> handle_;
  int sample_rate_hz_ = 0;
  int channels_ = 0;
  std::size_t likely_frames_ = 0;
  std::vector<float> frames_;
  std::vector<float> block_;
};

AudioSignal read_audio_file(const std::filesystem::path& file, ChannelUse channels = ChannelUse::First);

// Writes a mono 16-bit PCM WAV file (for tests, benchmarks and the tools).
void write_wav_file(const std::filesystem::path& file, const AudioSignal& signal);

}  // namespace tone
