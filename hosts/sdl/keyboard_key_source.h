// The keyboard keys that close the hand key: the Space bar, and the keys that USB key
// adapters presenting themselves as keyboards send (Left Ctrl for a straight key and
// Right Ctrl for a second paddle contact, or `[` and `]`). The key is closed while
// any of them is held; X sends autorepeat key-downs without key-ups while one is.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "hosts/sdl/sdl_event_key_source.h"

namespace pc {

inline constexpr std::array<SDL_Scancode, 5> hand_key_scancodes = {
    SDL_SCANCODE_SPACE, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET};

inline bool is_hand_key(SDL_Scancode scancode) {
  return std::find(hand_key_scancodes.begin(), hand_key_scancodes.end(), scancode) != hand_key_scancodes.end();
}

class KeyboardKeySource final : public SdlEventKeySource {
 public:
  using SdlEventKeySource::SdlEventKeySource;
  void handle(const SDL_Event& event, std::uint64_t at_ns) override {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    const auto* which = std::find(hand_key_scancodes.begin(), hand_key_scancodes.end(), event.key.keysym.scancode);
    if (which == hand_key_scancodes.end()) return;
    const bool was_down = std::find(held_.begin(), held_.end(), true) != held_.end();
    held_[static_cast<std::size_t>(which - hand_key_scancodes.begin())] = event.type == SDL_KEYDOWN;
    const bool down = std::find(held_.begin(), held_.end(), true) != held_.end();
    if (down != was_down) report(down ? KeyState::Down : KeyState::Up, at_ns);
  }

 private:
  std::array<bool, hand_key_scancodes.size()> held_{};
};

}  // namespace pc
