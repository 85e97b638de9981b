// What can serve as a hand key on this machine, for `fistlab --list-keys`: the
// serial ports, MIDI inputs, joysticks and sound capture devices the system shows.
#pragma once

#include <string>

namespace pc {

// One heading per kind, one line per input under it ("none" when there is none).
std::string hand_key_inputs_listing();

}  // namespace pc
