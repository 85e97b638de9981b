/*
 * Keeps changes sorted by time and answers with the last one at or before the time asked, folding
 * old ones into a starting state.
 */
#include "hosts/web/hand_key_changes.h"

#include <algorithm>

namespace pc {

void HandKeyChanges::add(std::uint64_t at_ns, bool down) {
  // Of changes with equal times, the one added last wins.
  const auto later = std::upper_bound(changes_.begin(), changes_.end(), at_ns,
                                      [](std::uint64_t t, const Change& change) { return t < change.at_ns; });
  changes_.insert(later, Change{at_ns, down});
}

bool HandKeyChanges::down_at(std::uint64_t at_ns) {
  while (!changes_.empty() && changes_.front().at_ns + keep_ns < at_ns) {
    down_before_changes_ = changes_.front().down;
    changes_.pop_front();
  }
  bool down = down_before_changes_;
  for (const Change& change : changes_) {
    if (change.at_ns > at_ns) break;
    down = change.down;
  }
  return down;
}

}  // namespace pc
