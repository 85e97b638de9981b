// What the headless machine's sound card hears: no card at all, silence, the samples
// of a sound file (WAV, FLAC or Ogg, its first channel) from the program's start, or
// a sine tone sounding while the scripted hand key is closed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pc {

struct MicrophoneSource {
  enum class Kind { NoCard, Silence, Recording, KeyedTone };
  Kind kind = Kind::Silence;
  // Recording: 8-bit unsigned samples (128 is silence) at sample_rate_hz, as the card
  // reads them: held here, or, with a file, read from it as the machine plays it
  // (`frames` of them), which the tone key also reads again at its full width.
  std::vector<std::uint8_t> samples{};
  std::filesystem::path file{};
  std::uint64_t frames = 0;
  std::uint32_t sample_rate_hz = 0;
  // KeyedTone: the tone's frequency.
  double tone_hz = 700;
};

inline constexpr double keyed_tone_amplitude = 100;  // of 127, in 8-bit sample steps

// A sound file as a Recording source, read through once to be sure every sample of it
// can be; a file that cannot be used raises HeadlessInputError naming it.
MicrophoneSource load_wav_microphone(const std::filesystem::path& file);

// The card's 8 bits of a sample from -1 to 1: the top bits, offset by 128, so a 16-bit
// value s reads as floor(s / 256) + 128.
std::uint8_t card_sample(float sample);

// The keyed tone's sample at the given machine time, silence while the key is open.
std::uint8_t keyed_tone_sample(double tone_hz, std::uint64_t at_ns, bool key_down);

}  // namespace pc
