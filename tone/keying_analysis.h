// The keying of a whole recorded signal, read a block at a time through the same
// tone key as the live one: the pitch, the channel that carries it, the edges and
// the signal-to-noise ratio.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tone/audio_file.h"
#include "tone/key_edge.h"
#include "tone/pitch_search.h"

namespace tone {

struct KeyingAnalysis {
  Pitch pitch;                    // prominence 0 when the pitch was given
  double signal_to_noise_db = 0;  // tone power over the noise in a 500 Hz band around it
  double dot_seconds = 0;         // the dot the filter was fitted to
  std::vector<KeyEdge> edges;     // Down, Up, Down, ...; ends with Up
};

// A signal in which no keyed tone can be found; the message says what is missing.
struct NoKeyingFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The channel of a file that carries the keyed tone best: one of them, or their mix
// when none stands out (or when asked for).
struct ChannelChoice {
  std::optional<int> channel;  // counted from 0; nothing for the mix
  std::string description;     // "channel 2 of 2", "the mix of 2 channels"; empty for one channel
};
ChannelChoice choose_channel(SoundFileReader& reader, bool mix);

// The reader is read from where it stands to its end.
KeyingAnalysis analyse_keying(SoundFileReader& reader, std::optional<int> channel,
                              std::optional<double> tone_hz = std::nullopt);
KeyingAnalysis analyse_keying(const AudioSignal& signal, std::optional<double> tone_hz = std::nullopt);

// Width of the band the signal-to-noise ratio is measured in, and the ratio below
// which the keying found is said to be uncertain.
inline constexpr double noise_band_hz = 500;
inline constexpr double weak_signal_to_noise_db = 6;

}  // namespace tone
