#include "hosts/sdl/source_clock.h"

#include <algorithm>

namespace pc {
namespace {

// Two crystal clocks drift apart by far less than this (in parts per million).
constexpr double drift_allowance = 200e-6;

}  // namespace

std::uint64_t SourceClock::machine_ns(std::uint64_t source_ticks, std::uint64_t received_ns) {
  const double source_ns = static_cast<double>(source_ticks) * static_cast<double>(tick_ns_);
  const double offset_now = static_cast<double>(received_ns) - source_ns;
  if (!started_) {
    offset_ns_ = offset_now;
  } else {
    const double elapsed_ns =
        static_cast<double>(received_ns > last_received_ns_ ? received_ns - last_received_ns_ : 0);
    offset_ns_ = std::min(offset_ns_ + elapsed_ns * drift_allowance, offset_now);
  }
  started_ = true;
  last_received_ns_ = std::max(last_received_ns_, received_ns);
  const double mapped_ns = source_ns + offset_ns_;
  return mapped_ns <= 0 ? 0 : std::min(received_ns, static_cast<std::uint64_t>(mapped_ns));
}

}  // namespace pc
