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
  // reads them; the file, which the tone key reads again at its full width.
  std::vector<std::uint8_t> samples{};
  std::filesystem::path file{};
  std::uint32_t sample_rate_hz = 0;
  // KeyedTone: the tone's frequency.
  double tone_hz = 700;
};

inline constexpr double keyed_tone_amplitude = 100;  // of 127, in 8-bit sample steps

// Reads a sound file into a Recording source; a file that cannot be used raises
// HeadlessInputError naming it.
MicrophoneSource load_wav_microphone(const std::filesystem::path& file);

// The 8-bit sample at the given machine time. key_down says whether the hand key was
// closed then (for the keyed tone).
std::uint8_t microphone_sample_at(const MicrophoneSource& source, std::uint64_t at_ns, bool key_down);

}  // namespace pc
