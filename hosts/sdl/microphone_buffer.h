// The microphone's recent past: captured samples with the machine time of each, so
// that a read of the sound card returns the signal at the moment of the read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hosts/sdl/source_clock.h"

namespace pc {

class MicrophoneBuffer {
 public:
  // `delay_ns`: how far behind the moment of a read the returned sample lies; at
  // least one capture block, so that the samples of that moment have arrived.
  MicrophoneBuffer(int sample_rate_hz, std::size_t capacity, std::uint64_t delay_ns);

  // A block of samples that arrived at `received_ns` (its last sample is the newest).
  void append(std::span<const std::uint8_t> samples, std::uint64_t received_ns);
  // The sample captured `delay_ns` before `at_ns`; 128 (silence) before any arrived.
  std::uint8_t sample_at(std::uint64_t at_ns) const;
  // The samples so far, placed on the machine clock by their count.
  const SourceClock& sample_clock() const { return sample_clock_; }
  std::uint64_t count() const { return count_; }

 private:
  double period_ns_;
  std::uint64_t delay_ns_;
  std::vector<std::uint8_t> ring_;
  std::uint64_t count_ = 0;  // samples appended so far
  SourceClock sample_clock_;
};

}  // namespace pc
