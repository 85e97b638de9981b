/*
 * Keeps the latest samples in a ring, where sample n sits at n modulo the capacity, and finds the
 * one heard at a given machine time through the clock that append() keeps up to date.
 */
#include "hosts/sdl/microphone_buffer.h"

#include <algorithm>
#include <cmath>

namespace pc {

MicrophoneBuffer::MicrophoneBuffer(int sample_rate_hz, std::size_t capacity, std::uint64_t delay_ns)
    : period_ns_(1e9 / sample_rate_hz), delay_ns_(delay_ns), ring_(capacity, 128), sample_clock_(period_ns_) {}

void MicrophoneBuffer::append(std::span<const std::uint8_t> samples, std::uint64_t received_ns) {
  for (std::uint8_t sample : samples) {
    ring_[count_ % ring_.size()] = sample;
    ++count_;
  }
  sample_clock_.delivered(count_, received_ns);
}

std::uint8_t MicrophoneBuffer::sample_at(std::uint64_t at_ns) const {
  // 128 is the middle of the unsigned 8-bit range, which is silence.
  if (count_ == 0) return 128;
  const double position =
      (static_cast<double>(at_ns) - static_cast<double>(delay_ns_) - sample_clock_.placed_ns(0)) / period_ns_;
  const double oldest = static_cast<double>(count_ > ring_.size() ? count_ - ring_.size() : 0);
  const double newest = static_cast<double>(count_ - 1);
  // With a ring of 1000 and 1500 samples received, numbers 500 to 1499 are held, and a time
  // outside them gives the nearest. Clamping comes before the conversion, so a negative position
  // is never cast to unsigned.
  const auto index = static_cast<std::uint64_t>(std::clamp(std::floor(position), oldest, newest));
  return ring_[index % ring_.size()];
}

}  // namespace pc
