// A change of a key found in a signal, at the signal's own time.
#pragma once

#include "pc/key_state.h"

namespace tone {

using pc::KeyState;

struct KeyEdge {
  KeyState state = KeyState::Up;
  double at_seconds = 0;  // from the signal's first sample, the detector's delay taken off
  bool operator==(const KeyEdge&) const = default;
};

}  // namespace tone
