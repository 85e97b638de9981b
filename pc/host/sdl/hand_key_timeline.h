// The hand key as a timeline of timestamped changes, so that the timer tick can ask
// for the state the key had at the tick's own time, whatever the frame rate.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace pc {

// Any of these closes the hand key.
enum class HandKeySource { SpaceBar, MouseButton, Joystick };

class HandKeyTimeline {
 public:
  // One source went down or up at the given machine time (times never go back).
  void set(HandKeySource source, bool down, std::uint64_t at_ns);
  // Whether any source was down at the given time. History older than the latest
  // query minus `keep_ns` is forgotten.
  bool down_at(std::uint64_t at_ns);

 private:
  bool down_now() const;
  struct Change {
    std::uint64_t at_ns = 0;
    bool down = false;
  };
  static constexpr std::uint64_t keep_ns = 1'000'000'000;

  std::array<bool, 3> sources_{};
  bool down_before_changes_ = false;  // the state before the oldest kept change
  std::deque<Change> changes_;
};

}  // namespace pc
