// The BIOS time-of-day count as timer channel 0 drives it: one tick every
// `divisor` input cycles, counted since midnight and back to 0 at ticks_per_day.
// Pure arithmetic on machine time; the Pc decides when to advance it.
#pragma once

#include <cstdint>

#include "pc/interval_timer.h"

namespace pc {

class TickClock {
 public:
  // Power-on: the count at the given time of day, ticking at the standard rate from `at_ns`.
  TickClock(std::uint32_t ticks_since_midnight, std::uint64_t at_ns);

  // Channel 0 was loaded with a new count at the given time: ticks now come every
  // `divisor` cycles, the first one a whole period after the load.
  void restart(std::uint64_t at_ns, std::uint32_t divisor);
  // Machine time of the next tick.
  std::uint64_t next_tick_ns() const { return next_tick_ns_; }
  // Counts the next tick and returns its machine time.
  std::uint64_t advance();

  std::uint32_t count() const { return count_; }
  void set_count(std::uint32_t ticks_since_midnight);

 private:
  std::uint64_t origin_ns_ = 0;
  std::uint64_t cycles_since_origin_ = 0;
  std::uint32_t divisor_ = max_divisor;
  std::uint64_t next_tick_ns_ = 0;  // kept, since it is asked at every machine operation
  std::uint32_t count_ = 0;
};

// The tick count of a time of day at the standard rate (divisor 65536), rounded to
// the nearest tick.
std::uint32_t ticks_for_seconds_since_midnight(double seconds);

}  // namespace pc
