// The serial and MIDI hand keys a command line asks for, opened onto one hand-key
// timeline: by the window beside its own keys, and by the headless machine when it is
// keyed from the real world.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/keys/hand_key_timeline.h"
#include "hosts/keys/key_source.h"
#include "hosts/keys/midi_input.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/keys/serial_lines.h"
#include "hosts/keys/user_notices.h"

namespace pc {

struct SerialKeyChoice {
  std::string device;
  SerialInput input = SerialInput::Cts;
};

struct WiredKeyChoices {
  std::vector<SerialKeyChoice> serial{};
  std::vector<std::string> midi{};  // ports, by number or a part of the name; "" the first
  bool empty() const { return serial.empty() && midi.empty(); }
};

// How the ports are opened: the system's own, or a test's stand-ins.
struct KeyPortOpeners {
  std::function<std::unique_ptr<SerialLines>(const std::string& device)> serial = open_serial_lines;
  std::function<std::unique_ptr<MidiInput>(const std::string& port)> midi = open_midi_input;
};

struct WiredKeySources {
  std::vector<std::unique_ptr<KeySource>> sources;
  // One line for each source that could not be opened, naming it and why.
  std::vector<std::string> failures;
};

// Every source asked for, in order, reporting to `timeline` on `clock`'s time and
// saying what they find through `notices`, all three outliving them. One that cannot
// be opened is left out and named in the failures; the others are opened still.
WiredKeySources open_wired_key_sources(const WiredKeyChoices& choices, HandKeyTimeline& timeline,
                                       const MonotonicClock& clock, UserNotices& notices,
                                       const KeyPortOpeners& openers = {});

// Sources asked for that could not be opened: one line each, naming it and why.
struct KeySourceError : std::runtime_error {
  explicit KeySourceError(std::vector<std::string> failures);
  std::vector<std::string> failures;
};

}  // namespace pc
