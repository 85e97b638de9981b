#include "hosts/headless/microphone_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "hosts/headless/input_error.h"
#include "tone/audio_file.h"

namespace pc {

MicrophoneSource load_wav_microphone(const std::filesystem::path& file) {
  MicrophoneSource source;
  source.kind = MicrophoneSource::Kind::Recording;
  source.file = file;
  try {
    tone::SoundFileReader reader(file);
    source.sample_rate_hz = static_cast<std::uint32_t>(reader.sample_rate_hz());
    source.samples.reserve(reader.likely_frames());
    // The card's 8 bits are the top bits of the sample, offset by 128: a 16-bit value
    // s reads as floor(s / 256) + 128.
    for (std::span<const float> block = reader.read(0); !block.empty(); block = reader.read(0))
      for (const float sample : block)
        source.samples.push_back(
            static_cast<std::uint8_t>(std::clamp(std::floor(sample * 128.0f) + 128.0f, 0.0f, 255.0f)));
  } catch (const tone::AudioFileError& error) {
    throw HeadlessInputError(error.what());
  }
  return source;
}

std::uint8_t microphone_sample_at(const MicrophoneSource& source, std::uint64_t at_ns, bool key_down) {
  switch (source.kind) {
    case MicrophoneSource::Kind::Recording: {
      const std::uint64_t index = at_ns / 1000 * source.sample_rate_hz / 1'000'000;
      return index < source.samples.size() ? source.samples[index] : std::uint8_t{128};
    }
    case MicrophoneSource::Kind::KeyedTone: {
      if (!key_down) return 128;
      const double phase = std::fmod(static_cast<double>(at_ns) * 1e-9 * source.tone_hz, 1.0);
      return static_cast<std::uint8_t>(128 +
                                       std::lround(keyed_tone_amplitude * std::sin(2 * std::numbers::pi * phase)));
    }
    case MicrophoneSource::Kind::NoCard:
    case MicrophoneSource::Kind::Silence:
      break;
  }
  return 128;
}

}  // namespace pc
