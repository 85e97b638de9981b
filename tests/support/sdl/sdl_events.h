// The events a user's keyboard sends to the window, for pushing into SDL's queue.
#pragma once

#include <SDL2/SDL.h>

#include <string_view>

namespace fistlab_test {

inline SDL_Event key_event(Uint32 window_id, SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN,
                           Uint16 modifiers = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = window_id;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = modifiers;
  return event;
}

// The text a key typed; what does not fit SDL's event is cut off.
inline SDL_Event text_event(Uint32 window_id, std::string_view text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window_id;
  text.copy(event.text.text, sizeof event.text.text - 1);
  return event;
}

}  // namespace fistlab_test
