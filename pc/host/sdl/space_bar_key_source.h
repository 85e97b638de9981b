// The Space bar as the hand key. X sends autorepeat key-downs without key-ups while
// it is held; the key is down already.
#pragma once

#include "pc/host/sdl/key_source.h"

namespace pc {

class SpaceBarKeySource final : public KeySource {
 public:
  using KeySource::KeySource;
  void handle(const SDL_Event& event, std::uint64_t at_ns) override {
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.keysym.scancode != SDL_SCANCODE_SPACE)
      return;
    if (event.type == SDL_KEYUP) {
      report(KeyState::Up, at_ns);
    } else if (event.key.repeat == 0) {
      report(KeyState::Down, at_ns);
    }
  }
};

}  // namespace pc
