#include "hosts/realtime/pacer.h"

#include <algorithm>

namespace pc {

Pacer::Pace Pacer::charge(Operation operation, std::uint64_t host_ns, std::uint64_t next_tick_ns) {
  const std::uint64_t now = machine_ns(host_ns);
  if (now > busy_until_ns_ + schedule_slack_ns) {
    const std::uint64_t back_ns = operating_ && next_tick_ns + schedule_slack_ns < now
                                      ? std::min(now - next_tick_ns, longest_lag_ns - lag_ns_)
                                      : 0;
    lag_ns_ += back_ns;
    busy_until_ns_ = now - back_ns;
  }
  operating_ = true;
  busy_until_ns_ += costs_.of(operation);
  Pace pace{.until_host_ns = busy_until_ns_ + lag_ns_};
  if (operation != Operation::ClockRead && operation != Operation::KeyPoll) {
    idle_operations_ = 0;
  } else if (++idle_operations_ >= idle_operations_before_rest) {
    idle_operations_ = 0;
    pace.rest = true;
  }
  return pace;
}

bool Pacer::wait_begins(std::uint64_t at_ns) {
  if (at_ns <= busy_until_ns_) return false;
  lag_ns_ = 0;
  return true;
}

void Pacer::waited(std::uint64_t at_ns, std::uint64_t host_ns) {
  if (host_ns > at_ns) lag_ns_ = std::min(longest_lag_ns, host_ns - at_ns);
  busy_until_ns_ = std::max(busy_until_ns_, machine_ns(host_ns));
}

}  // namespace pc
