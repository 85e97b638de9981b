/*
 * Keeps a headless run in step with the host's clock while real keys drive it. The constructor
 * opens the key sources and then starts the pacer; charge and wait_until ask the pacer whether the
 * machine is ahead and sleep on the clock if so. Notices pile up until take_notices empties them.
 */
#include "programs/live_hand_key.h"

#include <algorithm>
#include <utility>

namespace programs {

LiveHandKey::LiveHandKey(const pc::WiredKeyChoices& choices, const pc::KeyPortOpeners& openers,
                         pc::OperationCosts costs) {
  pc::WiredKeySources opened = pc::open_wired_key_sources(choices, timeline_, clock_, notices_, openers);
  if (!opened.failures.empty()) throw pc::KeySourceError(std::move(opened.failures));
  sources_ = std::move(opened.sources);
  // The machine is switched on once its keys are there.
  pacer_ = pc::Pacer(clock_.now_ns(), costs);
}

bool LiveHandKey::charge(pc::Operation operation, std::uint64_t count) {
  const std::uint64_t host_ns = clock_.now_ns();
  const pc::Pacer::Pace pace = pacer_.charge(operation, count, host_ns);
  // A sleep is stretched to at least shortest_sleep_ns, even when the machine is ahead by less.
  if (pace.until_host_ns > host_ns)
    clock_.sleep_until(std::max(pace.until_host_ns, host_ns + pc::Pacer::shortest_sleep_ns));
  return pace.rest;
}

void LiveHandKey::wait_until(std::uint64_t at_ns) {
  if (!pacer_.wait_begins(at_ns)) return;
  clock_.sleep_until(at_ns);
  pacer_.waited(at_ns, clock_.now_ns());
}

void LiveHandKey::idle_until(std::uint64_t at_ns) {
  // The pacer has to know of the halt before the wait begins.
  pacer_.halted();
  wait_until(at_ns);
}

std::vector<std::string> LiveHandKey::take_notices() {
  std::vector<std::string> lines;
  for (pc::UserNotice& notice : notices_.take()) lines.push_back(std::move(notice.line));
  return lines;
}

}  // namespace programs
