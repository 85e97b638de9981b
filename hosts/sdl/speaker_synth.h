// The PC speaker as the audio callback hears it: a square wave at
// pit_input_hz / divisor while the gate is open, switched by timestamped changes.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "pc/host.h"

namespace pc {

// How far the square wave of speaker state `state` goes on from one sample to the next, as
// a part of its period; 0 for a tone above half the sample rate, which cannot be rendered
// (and the ear would not hear).
double wave_step(SpeakerState state, int sample_rate_hz);

class SpeakerSynth {
 public:
  explicit SpeakerSynth(int sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}

  // Changes arrive in time order.
  void add_change(std::uint64_t at_ns, SpeakerState state);
  // Fills `samples` (mono) with the sound of the machine time from `start_ns` on,
  // one sample every `frame_ns` of machine time, applying every change at its sample.
  void render(std::span<std::int16_t> samples, std::uint64_t start_ns, double frame_ns);
  // The times of the changes that switched the sound on or off, applied since the
  // last call.
  std::vector<std::uint64_t> take_switches();
  // The machine time up to which the sound is silent by the changes reported so far:
  // 0 while it sounds, the next change that sounds it, or the largest time when none.
  std::uint64_t quiet_until_ns() const;

  static constexpr std::int16_t amplitude = 8000;

 private:
  struct Change {
    std::uint64_t at_ns = 0;
    SpeakerState state;
  };
  void apply(const Change& change);
  // Applies every change up to `at_ns`: the sound as it is at that time.
  void skip_to(std::uint64_t at_ns);

  int sample_rate_hz_;
  std::deque<Change> changes_;
  SpeakerState state_;
  std::vector<std::uint64_t> switches_;
  double phase_ = 0;  // 0..1 within one period of the square wave
  double phase_step_ = 0;
};

}  // namespace pc
