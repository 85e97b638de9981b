/*
 * Keeps a single schedule that each charge moves on by its cost and each wait up to its end, after
 * first pulling it within the longest lag of the host's clock.
 */
#include "hosts/realtime/pacer.h"

#include <algorithm>

namespace pc {

void Pacer::keep_up_with(std::uint64_t host_ns) {
  // Compared by adding, because host_ns - longest_lag_ns would wrap below zero while the host's
  // clock reads less than 50 ms.
  if (host_ns > schedule_ns_ + longest_lag_ns) schedule_ns_ = host_ns - longest_lag_ns;
}

Pacer::Pace Pacer::charge(Operation operation, std::uint64_t count, std::uint64_t host_ns) {
  keep_up_with(host_ns);
  schedule_ns_ += costs_.of(operation) * count;
  Pace pace{.until_host_ns = schedule_ns_};
  if (operation != Operation::ClockRead && operation != Operation::KeyPoll) {
    idle_operations_ = 0;
  } else if ((idle_operations_ += count) >= idle_operations_before_rest) {
    idle_operations_ = 0;
    pace.rest = true;
  }
  return pace;
}

void Pacer::waited(std::uint64_t at_ns, std::uint64_t host_ns) {
  schedule_ns_ = std::max(schedule_ns_, std::min(at_ns, host_ns));
  keep_up_with(host_ns);
}

}  // namespace pc
