// A hand-key source driven by SDL's events (the keyboard, the mouse, a joystick): the
// host hands it every event on its own thread, with the machine time it happened.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>

#include "hosts/keys/key_source.h"

namespace pc {

class SdlEventKeySource : public KeySource {
 public:
  using KeySource::KeySource;
  virtual void handle(const SDL_Event& event, std::uint64_t at_ns) = 0;
};

}  // namespace pc
