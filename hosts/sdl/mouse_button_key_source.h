// The left mouse button as the hand key.
#pragma once

#include "hosts/sdl/sdl_event_key_source.h"

namespace pc {

class MouseButtonKeySource final : public SdlEventKeySource {
 public:
  using SdlEventKeySource::SdlEventKeySource;
  void handle(const SDL_Event& event, std::uint64_t at_ns) override {
    if ((event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) ||
        event.button.button != SDL_BUTTON_LEFT)
      return;
    report(event.type == SDL_MOUSEBUTTONDOWN ? KeyState::Down : KeyState::Up, at_ns);
  }
};

}  // namespace pc
