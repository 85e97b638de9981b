// The hand key heard through the microphone: the page's blocks of samples run through
// the desktop's tone detector, and each change found goes back to the page as one more
// source of the key, at the time the tone changed.
#pragma once

#include <optional>
#include <vector>

#include "tone/audio_key.h"
#include "tone/key_edge.h"

namespace pc {

class WebAudioKey {
 public:
  WebAudioKey(int sample_rate_hz, std::optional<double> tone_hz);

  // Runs the detector over the samples the page has taken in since.
  void listen();

 private:
  int sample_rate_hz_;
  tone::AudioKey key_;
  std::optional<double> first_sample_ms_;  // on the browser's clock
  std::vector<float> block_;
  std::vector<tone::KeyEdge> edges_;
  bool reported_ = false;
};

}  // namespace pc
