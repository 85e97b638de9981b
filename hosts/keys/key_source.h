// An input that can close the hand key. Each source reports its changes to the hand
// key's timeline with the machine time they happened at the source (mapped onto the
// machine clock where the source stamps them itself), never the time the program got
// round to them. One with a thread or callback of its own (a serial line, MIDI, a
// keyed tone) reports to the timeline from there; one driven by a window's events
// sees each of them on the host's thread. Destroying a source stops it.
#pragma once

#include <cstdint>

#include "hosts/keys/hand_key_timeline.h"

namespace pc {

class KeySource {
 public:
  explicit KeySource(HandKeyTimeline& timeline) : timeline_(timeline), id_(timeline.add_source()) {}
  virtual ~KeySource() = default;
  KeySource(const KeySource&) = delete;
  KeySource& operator=(const KeySource&) = delete;

 protected:
  // The source changed at the given machine time; safe from any thread.
  void report(KeyState state, std::uint64_t at_ns) { timeline_.set(id_, state, at_ns); }

 private:
  HandKeyTimeline& timeline_;
  HandKeyTimeline::SourceId id_;
};

}  // namespace pc
