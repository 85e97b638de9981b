#include "pc/host/sdl/hand_key_timeline.h"

#include <algorithm>

namespace pc {

void HandKeyTimeline::set(HandKeySource source, bool down, std::uint64_t at_ns) {
  const bool was_down = down_now();
  sources_[static_cast<std::size_t>(source)] = down;
  const bool is_down = down_now();
  if (is_down == was_down) return;
  if (!changes_.empty() && changes_.back().at_ns >= at_ns) {
    // Two changes seen in one look at the events: keep them apart by a nanosecond so
    // that neither is lost and the order stays.
    at_ns = changes_.back().at_ns + 1;
  }
  changes_.push_back({at_ns, is_down});
}

bool HandKeyTimeline::down_at(std::uint64_t at_ns) {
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

bool HandKeyTimeline::down_now() const {
  return std::any_of(sources_.begin(), sources_.end(), [](bool down) { return down; });
}

}  // namespace pc
