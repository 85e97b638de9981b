// An input that can close the hand key. Each source reports its changes to the hand
// key's timeline with the machine time they happened at the source (mapped with a
// SourceClock where the source stamps them itself), never the time the program got
// round to them. A source driven by SDL's events sees each of them on the host's
// thread; one with a thread or callback of its own (a serial line, MIDI, a keyed
// tone) reports to the timeline from there. Destroying a source stops it.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>

#include "hosts/sdl/hand_key_timeline.h"

namespace pc {

class KeySource {
 public:
  explicit KeySource(HandKeyTimeline& timeline) : timeline_(timeline), id_(timeline.add_source()) {}
  virtual ~KeySource() = default;
  KeySource(const KeySource&) = delete;
  KeySource& operator=(const KeySource&) = delete;

  // One of SDL's events, with the machine time it happened.
  virtual void handle(const SDL_Event& /*event*/, std::uint64_t /*at_ns*/) {}

 protected:
  // The source changed at the given machine time; safe from any thread.
  void report(KeyState state, std::uint64_t at_ns) { timeline_.set(id_, state, at_ns); }

 private:
  HandKeyTimeline& timeline_;
  HandKeyTimeline::SourceId id_;
};

}  // namespace pc
