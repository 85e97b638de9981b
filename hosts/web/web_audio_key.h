// The hand key heard through the microphone: the page's blocks of samples run through
// the desktop's tone detector, and each change found goes back to the page as one more
// source of the key. The detector reports a change well after it (its delay), and the
// page's thread takes the blocks late by as much as it is busy; so each change is
// placed a fixed time after the tone changed, later than both, and the machine reads
// it there whatever its own delivery was: every length is the tone's own.
#pragma once

#include <cstdint>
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
  // The first sample's time on the browser's clock, by the quickest delivery seen while
  // the detector settles, then held: a block taken late does not move it, and lengths
  // are the samples' own.
  std::optional<double> first_sample_ms_;
  std::uint64_t samples_heard_ = 0;
  std::vector<float> block_;
  std::vector<tone::KeyEdge> edges_;
  bool reported_ = false;
};

}  // namespace pc
