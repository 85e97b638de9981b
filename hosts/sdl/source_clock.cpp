#include "hosts/sdl/source_clock.h"

#include <algorithm>

namespace pc {
namespace {

// Two crystal clocks drift apart by far less than this (in parts per million).
constexpr double drift_allowance = 200e-6;
// Deliveries this much later than the offset, one after another for this long, are a
// jump of the source's time rather than a held-up thread.
constexpr double jump_ns = 50e6;
constexpr std::uint64_t jump_confirmed_after_ns = 1'000'000'000;

}  // namespace

void SourceClock::delivered(std::uint64_t source_ticks, std::uint64_t received_ns) {
  const double offset_now = static_cast<double>(received_ns) - static_cast<double>(source_ticks) * tick_ns_;
  if (!started_) {
    offset_ns_ = offset_now;
  } else {
    const double elapsed_ns =
        static_cast<double>(received_ns > last_received_ns_ ? received_ns - last_received_ns_ : 0);
    offset_ns_ = std::min(offset_ns_ + elapsed_ns * drift_allowance, offset_now);
  }
  if (offset_now - offset_ns_ <= jump_ns) {
    late_ = false;
  } else if (!late_) {
    late_ = true;
    late_since_ns_ = received_ns;
    quickest_late_offset_ns_ = offset_now;
  } else {
    quickest_late_offset_ns_ = std::min(quickest_late_offset_ns_, offset_now);
    if (received_ns >= late_since_ns_ + jump_confirmed_after_ns) {
      offset_ns_ = quickest_late_offset_ns_;
      late_ = false;
    }
  }
  started_ = true;
  last_received_ns_ = std::max(last_received_ns_, received_ns);
}

std::uint64_t SourceClock::machine_ns(std::uint64_t source_ticks, std::uint64_t received_ns) {
  delivered(source_ticks, received_ns);
  const double mapped_ns = placed_ns(source_ticks);
  return mapped_ns <= 0 ? 0 : std::min(received_ns, static_cast<std::uint64_t>(mapped_ns));
}

}  // namespace pc
