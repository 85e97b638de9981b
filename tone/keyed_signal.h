// A keyed tone made to order, with known edges: for the tests and benchmarks of the
// tone key, and for making recordings into sound. Each edge is a raised-cosine ramp
// centred on its time, so the tone is at half amplitude exactly at the edge.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tone/audio_file.h"
#include "tone/key_edge.h"

namespace tone {

struct KeyedSignalDescription {
  int sample_rate_hz = 16000;
  double tone_hz = 700;
  double amplitude = 0.5;
  double ramp_seconds = 0.002;
  double drift_hz = 0;  // the pitch moves this far, evenly, from the first sample to the last
  // White noise at this ratio of tone power to the noise in a 500 Hz band around it.
  std::optional<double> signal_to_noise_db;
  std::uint64_t seed = 1;
  double dc_offset = 0;
  double clip_at = 0;  // samples beyond +-clip_at are cut off there; 0 cuts nothing
  double seconds = 0;  // length of the signal; at least to the last edge
  // A second tone that sounds all the time, steady (0 for none).
  double second_tone_hz = 0;
  double second_amplitude = 0;
  // A second station keyed by its own edges (Down, Up, ...), with its own ramps.
  std::vector<KeyEdge> neighbour_edges;
  double neighbour_hz = 0;
  double neighbour_amplitude = 0;
  // A slow fade of the keyed tone: this deep from peak to trough, the tone at its
  // full amplitude at the first sample and at each whole period after.
  double fade_db = 0;
  double fade_period_seconds = 10;
};

// Edges: Down, Up, Down, ... in time order.
AudioSignal keyed_signal(std::span<const KeyEdge> edges, const KeyedSignalDescription& description);

// Edges from durations in ms (marks positive, spaces negative, starting with a
// mark), the first mark at `start_seconds`.
std::vector<KeyEdge> edges_of_durations(std::span<const int> durations_ms, double start_seconds);

}  // namespace tone
