// The PC speaker as a stream kept ahead of the sound server hears it: each change
// placed at a sample of the stream, the sound of any stretch rendered from those alone,
// so that a stretch already written can be written again with a change that came later.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "hosts/sdl/speaker_synth.h"
#include "pc/host.h"

namespace pc {

class SpeakerTrack {
 public:
  explicit SpeakerTrack(int sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}

  // The speaker takes `state` from sample `index` on. A change placed before the last
  // one is placed with it: the order of the changes is kept.
  void place(std::int64_t index, SpeakerState state);
  // Fills `samples` (mono) with the sound from sample `first` on.
  void render(std::span<std::int16_t> samples, std::int64_t first) const;
  // Forgets the changes before sample `index`; the sound from there on is kept.
  void forget_before(std::int64_t index);
  // The sample of the last change placed (0 before any).
  std::int64_t last_index() const { return segments_.empty() ? 0 : segments_.back().first; }

  static constexpr std::int16_t amplitude = SpeakerSynth::amplitude;

 private:
  struct Segment {
    std::int64_t first = 0;
    bool sounding = false;
    double phase = 0;  // 0..1 within the square wave's period, at `first`
    double step = 0;   // per sample; 0 for a tone above half the sample rate
  };

  int sample_rate_hz_;
  std::deque<Segment> segments_;  // in order of `first`; silent before the first
};

}  // namespace pc
