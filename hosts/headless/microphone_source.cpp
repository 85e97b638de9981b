/*
 * Describes a sound file as a recording by its rate and length, and makes 8-bit samples centred on
 * 128 from floats or from a sine.
 */
#include "hosts/headless/microphone_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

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
    // Reading up to the empty block counts the frames, and a part that cannot be read fails here,
    // not in the middle of a run.
    for (std::span<const float> block = reader.read(0); !block.empty(); block = reader.read(0))
      source.frames += block.size();
  } catch (const tone::AudioFileError& error) {
    throw HeadlessInputError(error.what());
  }
  return source;
}

std::uint8_t card_sample(float sample) {
  // The clamp keeps full scale within a byte: 1.0 comes to 256 and is cut to 255, while -1.0 gives
  // 0 and 0.5 gives 192.
  return static_cast<std::uint8_t>(std::clamp(std::floor(sample * 128.0f) + 128.0f, 0.0f, 255.0f));
}

std::uint8_t keyed_tone_sample(double tone_hz, std::uint64_t at_ns, bool key_down) {
  if (!key_down) return 128;
  // The fraction of the current cycle: 1 ms at 700 Hz is 0.7.
  const double phase = std::fmod(static_cast<double>(at_ns) * 1e-9 * tone_hz, 1.0);
  return static_cast<std::uint8_t>(128 + std::lround(keyed_tone_amplitude * std::sin(2 * std::numbers::pi * phase)));
}

}  // namespace pc
