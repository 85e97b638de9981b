#include "tone/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace tone {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// A float file can hold any bit pattern; a sample that is no finite number is heard
// as silence rather than spreading through every figure computed from it.
float finite_or_silence(float x) { return std::isfinite(x) ? x : 0.0f; }

// libsndfile's reasons may run over several lines; the error is said on one.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The fastest rate sound devices record at. A header that claims more is damaged, and
// believed it would size the pitch search's frames in gigabytes.
constexpr int highest_sample_rate_hz = 768000;

// Frames read per call: a long file is never held whole. The frame count a header
// claims is not believed either (a damaged Ogg page can claim any).
constexpr sf_count_t block_frames = 4096;

}  // namespace

struct SoundFileReader::Handle {
  SndfileHandle file;
};

SoundFileReader::SoundFileReader(const std::filesystem::path& file)
    : file_(file), name_(file.string()), handle_(std::make_unique<Handle>()) {
  open();
}

SoundFileReader::~SoundFileReader() = default;

void SoundFileReader::open() {
  SF_INFO info{};
  handle_->file.reset(sf_open(name_.c_str(), SFM_READ, &info));
  if (!handle_->file)
    throw AudioFileError(name_ + ": cannot read the sound file (" + one_line(sf_strerror(nullptr)) + ")");
  if (info.channels < 1 || info.samplerate < 1)
    throw AudioFileError(name_ + ": the sound file has no channel or no sample rate");
  if (info.samplerate > highest_sample_rate_hz)
    throw AudioFileError(name_ + ": the sound file's sample rate of " + std::to_string(info.samplerate) +
                         " Hz is beyond any sound device's");
  sample_rate_hz_ = info.samplerate;
  channels_ = info.channels;
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file_, error);
  const double most = error ? 0.0 : 16.0 * static_cast<double>(bytes);
  likely_frames_ = info.frames > 0 ? static_cast<std::size_t>(std::min(static_cast<double>(info.frames), most)) : 0;
  frames_.resize(static_cast<std::size_t>(block_frames) * static_cast<std::size_t>(channels_));
}

void SoundFileReader::rewind() { open(); }

std::span<const float> SoundFileReader::read(std::optional<int> channel) {
  const sf_count_t frames = sf_readf_float(handle_->file.get(), frames_.data(), block_frames);
  if (sf_error(handle_->file.get()) != SF_ERR_NO_ERROR)
    throw AudioFileError(name_ + ": the sound file is damaged (" + one_line(sf_strerror(handle_->file.get())) + ")");
  const auto count = static_cast<std::size_t>(std::max<sf_count_t>(0, frames));
  const auto width = static_cast<std::size_t>(channels_);
  block_.resize(count);
  for (std::size_t frame = 0; frame < count; ++frame) {
    const float* first = frames_.data() + frame * width;
    if (channel) {
      block_[frame] = finite_or_silence(first[static_cast<std::size_t>(*channel)]);
      continue;
    }
    // Summed in double: the mean of finite samples is finite, their float sum may not be.
    double sum = 0;
    for (std::size_t c = 0; c < width; ++c) sum += finite_or_silence(first[c]);
    block_[frame] = static_cast<float>(sum / static_cast<double>(width));
  }
  return block_;
}

AudioSignal read_audio_file(const std::filesystem::path& file, ChannelUse channels) {
  SoundFileReader reader(file);
  AudioSignal signal;
  signal.sample_rate_hz = reader.sample_rate_hz();
  const std::optional<int> channel = channels == ChannelUse::First ? std::optional<int>(0) : std::nullopt;
  for (std::span<const float> block = reader.read(channel); !block.empty(); block = reader.read(channel))
    signal.samples.insert(signal.samples.end(), block.begin(), block.end());
  return signal;
}

void write_wav_file(const std::filesystem::path& file, const AudioSignal& signal) {
  const std::string name = file.string();
  SF_INFO info{};
  info.samplerate = signal.sample_rate_hz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SndfileHandle handle(sf_open(name.c_str(), SFM_WRITE, &info));
  if (!handle) throw AudioFileError(name + ": cannot write the sound file (" + one_line(sf_strerror(nullptr)) + ")");
  // Samples beyond full scale are clipped, not wrapped.
  sf_command(handle.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const auto count = static_cast<sf_count_t>(signal.samples.size());
  if (sf_writef_float(handle.get(), signal.samples.data(), count) != count)
    throw AudioFileError(name + ": cannot write the sound file (" + one_line(sf_strerror(handle.get())) + ")");
}

}  // namespace tone
