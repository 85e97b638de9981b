// A MIDI input port, as a MIDI key adapter sends to it. MidiInput is the whole of
// what the key needs from the MIDI system, so that a test can stand in for a port;
// open_midi_input opens a real one through RtMidi (ALSA).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

// A port that cannot be opened; the message says why.
struct MidiInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MidiInput {
 public:
  using Receiver = std::function<void(std::span<const unsigned char> message)>;
  virtual ~MidiInput() = default;
  // Every message from now on goes to `receiver`, on the MIDI system's own thread.
  virtual void start(Receiver receiver) = 0;
};

// `port`: its number in midi_input_names(), or a part of its name; empty: the first.
std::unique_ptr<MidiInput> open_midi_input(const std::string& port);

std::vector<std::string> midi_input_names();

}  // namespace pc
