/*
 * Keeps the key changes of all sources sorted by time and tells whether the key was down at a
 * moment by replaying them over each source's base state. Reports and queries share one mutex, and
 * a query also folds old changes into that base.
 */
#include "hosts/keys/hand_key_timeline.h"

#include <algorithm>

namespace pc {

HandKeyTimeline::SourceId HandKeyTimeline::add_source() {
  std::lock_guard lock(mutex_);
  states_before_changes_.push_back(KeyState::Up);
  latest_ns_.push_back(0);
  return static_cast<SourceId>(states_before_changes_.size() - 1);
}

void HandKeyTimeline::set(SourceId source, KeyState state, std::uint64_t at_ns) {
  std::lock_guard lock(mutex_);
  const auto index = static_cast<std::size_t>(source);
  // One source's changes keep the order it reported them in.
  at_ns = std::max(at_ns, latest_ns_[index]);
  latest_ns_[index] = at_ns;
  // upper_bound inserts after changes of the same time, so equal stamps apply in the order they
  // arrived.
  const auto later = std::upper_bound(changes_.begin(), changes_.end(), at_ns,
                                      [](std::uint64_t at, const Change& change) { return at < change.at_ns; });
  changes_.insert(later, {at_ns, source, state});
}

bool HandKeyTimeline::down_at(std::uint64_t at_ns) {
  std::lock_guard lock(mutex_);
  // A query at 5 s folds changes stamped before 4 s into the base states; one at exactly 4 s stays
  // in the list.
  while (!changes_.empty() && changes_.front().at_ns + keep_ns < at_ns) {
    states_before_changes_[static_cast<std::size_t>(changes_.front().source)] = changes_.front().state;
    changes_.pop_front();
  }
  std::vector<KeyState> states = states_before_changes_;
  for (const Change& change : changes_) {
    if (change.at_ns > at_ns) break;
    states[static_cast<std::size_t>(change.source)] = change.state;
  }
  return std::find(states.begin(), states.end(), KeyState::Down) != states.end();
}

}  // namespace pc
