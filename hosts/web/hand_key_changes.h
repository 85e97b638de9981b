// The hand key as a timeline of timestamped changes, so that a timer tick asks for the
// state the key had at the tick's own time, however late the browser delivered it.
#pragma once

#include <cstdint>
#include <deque>

namespace pc {

class HandKeyChanges {
 public:
  // A change at a time; one that comes after later ones still takes its place in time.
  void add(std::uint64_t at_ns, bool down);
  // Whether the key was down at the time. Changes older than a second before the latest
  // time asked about are forgotten.
  bool down_at(std::uint64_t at_ns);

 private:
  struct Change {
    std::uint64_t at_ns = 0;
    bool down = false;
  };
  static constexpr std::uint64_t keep_ns = 1'000'000'000;

  bool down_before_changes_ = false;
  std::deque<Change> changes_;  // in time order
};

}  // namespace pc
