// The hand key heard through the headless microphone: the live tone key run over
// everything the microphone will hear (a sound file, or the tone keyed by the
// scripted key events), its changes taking the place of the scripted ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/microphone_source.h"
#include "pc/key_state.h"

namespace pc {

// The key changes of a headless run, in time order.
struct HandKeyChange {
  std::uint64_t at_ns = 0;
  KeyState state = KeyState::Up;
};
using HandKeyChanges = std::vector<HandKeyChange>;

// Whether the key is down at the given time by these changes (in time order).
bool key_down_at(const HandKeyChanges& changes, std::uint64_t at_ns);

struct AudioKeyChoice {
  std::optional<double> tone_hz{};  // found by the key when not given
};

struct AudioHandKey {
  HandKeyChanges changes;
  std::string report;  // the pitch and the delay, as said on the terminal
};

// `scripted`: the scripted key changes that key the microphone's tone.
AudioHandKey audio_hand_key(const MicrophoneSource& microphone, const HandKeyChanges& scripted,
                            const AudioKeyChoice& choice);

}  // namespace pc
