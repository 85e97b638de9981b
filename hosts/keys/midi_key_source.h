// A MIDI key adapter as the hand key: any note-on closes the key and the note-off of
// that note opens it again (a note-on of velocity 0 is a note-off); with two notes
// held, as from a paddle, the key stays closed until both are let go. Each change is
// stamped with the machine time the message arrived at, on the MIDI thread.
#pragma once

#include <bitset>
#include <memory>

#include "hosts/keys/key_source.h"
#include "hosts/keys/midi_input.h"
#include "hosts/keys/monotonic_clock.h"

namespace pc {

class MidiKeySource final : public KeySource {
 public:
  MidiKeySource(HandKeyTimeline& timeline, const MonotonicClock& clock, std::unique_ptr<MidiInput> input);

 private:
  void receive(std::span<const unsigned char> message);

  const MonotonicClock& clock_;
  std::bitset<16 * 128> held_;  // channel and note; touched by the MIDI thread only
  std::unique_ptr<MidiInput> input_;
};

}  // namespace pc
