// The tone key as a stream: samples in, key changes out. Without a pitch given it
// listens until the strongest steady tone stands out, holding the samples heard so
// far, and then runs the detector over them too, so no early mark is lost; the
// changes found then are dated in the past.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tone/pitch_search.h"
#include "tone/tone_detector.h"

namespace tone {

class AudioKey {
 public:
  AudioKey(int sample_rate_hz, std::optional<double> tone_hz, DetectorSettings settings = {});

  // The next samples; the changes they complete are appended to `edges`, dated from
  // the first sample ever pushed.
  void push(std::span<const float> samples, std::vector<KeyEdge>& edges);

  // The pitch, given or found; nothing while it is still being looked for.
  std::optional<Pitch> pitch() const { return pitch_; }
  double delay_seconds() const;
  // What the key has found, in a line for the terminal: the pitch and the delay.
  std::string report() const;

 private:
  void run_detector(std::span<const float> samples, std::vector<KeyEdge>& edges);
  // Samples heard while the pitch is still looked for.
  void listen(std::span<const float> samples, std::vector<KeyEdge>& edges);

  int sample_rate_hz_;
  DetectorSettings settings_;
  std::optional<Pitch> pitch_;
  bool pitch_given_ = false;
  std::optional<Pitch> candidate_;  // the strongest tone so far, not yet steady long enough
  double candidate_since_ = 0;
  PitchSearch search_;
  std::vector<float> held_;
  std::uint64_t dropped_ = 0;  // samples let go before the pitch was found
  double listened_seconds_ = 0;
  std::optional<ToneDetector> detector_;
};

}  // namespace tone
