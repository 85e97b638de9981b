/*
 * Changes wait in a queue until rendering reaches their times; each one applied sets the state and
 * phase step from which the following samples are made. Only the front of the queue is compared
 * with a sample's time, so a change added out of order would be held up behind a later one.
 */
#include "hosts/sdl/speaker_synth.h"

#include <limits>
#include <utility>

#include "pc/ports.h"

namespace pc {

double wave_step(SpeakerState state, int sample_rate_hz) {
  // A divisor of 0 counts as 65536, as in the timer chip.
  const double tone_hz = static_cast<double>(pit_input_hz) / (state.divisor == 0 ? 65536.0 : state.divisor);
  // A 12000 Hz tone at 48000 samples a second gives 0.25: two samples high, two low.
  return tone_hz * 2 < sample_rate_hz ? tone_hz / sample_rate_hz : 0;
}

void SpeakerSynth::add_change(std::uint64_t at_ns, SpeakerState state) { changes_.push_back({at_ns, state}); }

void SpeakerSynth::apply(const Change& change) {
  const SpeakerState& state = change.state;
  if (state.sounding != state_.sounding) switches_.push_back(change.at_ns);
  // Opening the gate restarts the timer's count, so every tone starts on the same edge.
  if (state.sounding && !state_.sounding) phase_ = 0;
  state_ = state;
  phase_step_ = wave_step(state, sample_rate_hz_);
}

void SpeakerSynth::skip_to(std::uint64_t at_ns) {
  while (!changes_.empty() && changes_.front().at_ns <= at_ns) {
    apply(changes_.front());
    changes_.pop_front();
  }
}

std::vector<std::uint64_t> SpeakerSynth::take_switches() { return std::exchange(switches_, {}); }

std::uint64_t SpeakerSynth::quiet_until_ns() const {
  if (state_.sounding) return 0;
  for (const Change& change : changes_) {
    if (change.state.sounding) return change.at_ns;
  }
  return std::numeric_limits<std::uint64_t>::max();
}

void SpeakerSynth::render(std::span<std::int16_t> samples, std::uint64_t start_ns, double frame_ns) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Worked out afresh from the block's start, so the rounding down to whole nanoseconds does not
    // add up.
    const auto sample_ns = start_ns + static_cast<std::uint64_t>(static_cast<double>(i) * frame_ns);
    skip_to(sample_ns);
    if (!state_.sounding || phase_step_ == 0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = phase_ < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
    phase_ += phase_step_;
    if (phase_ >= 1) phase_ -= 1;
  }
}

}  // namespace pc
