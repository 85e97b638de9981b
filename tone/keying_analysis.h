// The keying of a whole recorded signal, for a tool that may look at all of it: the
// pitch from the whole file, the noise floor and the tone's level from the whole
// envelope, fixed thresholds, a smoothing fitted to the dot found, and clicks of
// noise too short to be an element removed.
#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include "tone/audio_file.h"
#include "tone/key_edge.h"
#include "tone/pitch_search.h"

namespace tone {

struct KeyingAnalysis {
  Pitch pitch;                    // prominence 0 when the pitch was given
  double signal_to_noise_db = 0;  // tone power over the noise in a 500 Hz band around it
  std::vector<KeyEdge> edges;     // Down, Up, Down, ...; ends with Up
};

// A signal in which no keyed tone can be found; the message says what is missing.
struct NoKeyingFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

KeyingAnalysis analyse_keying(const AudioSignal& signal, std::optional<double> tone_hz = std::nullopt);

// Width of the band the signal-to-noise ratio is measured in.
inline constexpr double noise_band_hz = 500;

}  // namespace tone
