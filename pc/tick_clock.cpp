/*
 * Places each tick by the total cycles since the last restart instead of adding up rounded
 * periods, so the rounding to whole nanoseconds does not build up.
 */
#include "pc/tick_clock.h"

#include <cmath>

#include "pc/pit_clock.h"
#include "pc/ports.h"

namespace pc {

TickClock::TickClock(std::uint32_t ticks_since_midnight, std::uint64_t at_ns) {
  set_count(ticks_since_midnight);
  restart(at_ns, max_divisor);
}

void TickClock::restart(std::uint64_t at_ns, std::uint32_t divisor) {
  origin_ns_ = at_ns;
  cycles_since_origin_ = 0;
  divisor_ = divisor;
  next_tick_ns_ = origin_ns_ + pit_cycles_to_ns(divisor_);
}

std::uint64_t TickClock::advance() {
  const std::uint64_t at_ns = next_tick_ns_;
  cycles_since_origin_ += divisor_;
  next_tick_ns_ = origin_ns_ + pit_cycles_to_ns(cycles_since_origin_ + divisor_);
  count_ = count_ + 1 >= ticks_per_day ? 0 : count_ + 1;
  return at_ns;
}

void TickClock::set_count(std::uint32_t ticks_since_midnight) { count_ = ticks_since_midnight % ticks_per_day; }

std::uint32_t ticks_for_seconds_since_midnight(double seconds) {
  const double ticks = std::round(seconds * pit_input_hz / static_cast<double>(max_divisor));
  // The negated test catches NaN as well as zero and negative times.
  if (!(ticks > 0)) return 0;
  // Noon, 43200 s, gives 786520 ticks; a whole day or more wraps round.
  return static_cast<std::uint32_t>(std::fmod(ticks, ticks_per_day));
}

}  // namespace pc
