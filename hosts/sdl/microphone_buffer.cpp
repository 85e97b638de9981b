#include "hosts/sdl/microphone_buffer.h"

#include <algorithm>
#include <cmath>

namespace pc {
namespace {

// A block that arrives this far from where the clock expects it restarts the clock
// (a stall, or a device that started late); smaller errors are followed slowly.
constexpr double restart_after_ns = 50e6;
constexpr double follow_fraction = 1.0 / 32;

}  // namespace

MicrophoneBuffer::MicrophoneBuffer(int sample_rate_hz, std::size_t capacity, std::uint64_t delay_ns)
    : period_ns_(1e9 / sample_rate_hz), delay_ns_(delay_ns), ring_(capacity, 128) {}

void MicrophoneBuffer::append(std::span<const std::uint8_t> samples, std::uint64_t received_ns) {
  for (std::uint8_t sample : samples) {
    ring_[count_ % ring_.size()] = sample;
    ++count_;
  }
  const double measured_first_ns = static_cast<double>(received_ns) - static_cast<double>(count_) * period_ns_;
  const double error_ns = measured_first_ns - first_sample_ns_;
  if (count_ == samples.size() || std::abs(error_ns) > restart_after_ns) {
    first_sample_ns_ = measured_first_ns;
  } else {
    first_sample_ns_ += error_ns * follow_fraction;
  }
}

std::uint8_t MicrophoneBuffer::sample_at(std::uint64_t at_ns) const {
  if (count_ == 0) return 128;
  const double position = (static_cast<double>(at_ns) - static_cast<double>(delay_ns_) - first_sample_ns_) / period_ns_;
  const double oldest = static_cast<double>(count_ > ring_.size() ? count_ - ring_.size() : 0);
  const double newest = static_cast<double>(count_ - 1);
  const auto index = static_cast<std::uint64_t>(std::clamp(std::floor(position), oldest, newest));
  return ring_[index % ring_.size()];
}

std::uint64_t MicrophoneBuffer::due_ns(std::uint64_t count) const {
  if (count_ == 0) return 0;
  return static_cast<std::uint64_t>(std::max(0.0, first_sample_ns_ + static_cast<double>(count) * period_ns_));
}

}  // namespace pc
