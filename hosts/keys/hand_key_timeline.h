// The hand key as a timeline of timestamped changes from every input that can close
// it, so that the timer tick can ask for the state the key had at the tick's own
// time, whatever the frame rate and however late a source's report arrives.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "pc/key_state.h"

namespace pc {

class HandKeyTimeline {
 public:
  using SourceId = int;

  // A new input that can close the key, up until it reports otherwise.
  SourceId add_source();
  // One source changed at the given machine time. Safe from any thread; a report may
  // come after later changes of other sources, or after the tick of its time was asked
  // about, and still takes its place in time.
  void set(SourceId source, KeyState state, std::uint64_t at_ns);
  // Whether any source was down at the given time. History older than the latest
  // query minus `keep_ns` is forgotten.
  bool down_at(std::uint64_t at_ns);

 private:
  struct Change {
    std::uint64_t at_ns = 0;
    SourceId source = 0;
    KeyState state = KeyState::Up;
  };
  static constexpr std::uint64_t keep_ns = 1'000'000'000;

  std::mutex mutex_;                             // sources may report from threads of their own
  std::vector<KeyState> states_before_changes_;  // per source, before the oldest kept change
  std::vector<std::uint64_t> latest_ns_;         // per source, its latest change
  std::deque<Change> changes_;                   // in time order
};

}  // namespace pc
