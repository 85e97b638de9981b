// The PC keyboard as SDL reports it: PC scan codes for SDL's key positions, and the
// code page 437 character of what the user's layout typed.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/key_stroke.h"

namespace pc {

// The PC (set 1) scan code of a key position; 0 for a key the PC keyboard lacks.
std::uint8_t pc_scan_code(SDL_Scancode scancode);

// The keystroke a key press gives by itself, without text input: Enter, Esc,
// Backspace, Tab, F1..F10 and the cursor keys (with the keypad's when Num Lock is
// off). Printable keys give none here; their characters come with the text input.
std::optional<KeyStroke> keystroke_for_key(SDL_Scancode scancode, SDL_Keymod modifiers);

// The printable ASCII character a key types without Ctrl, from its key code and the
// Shift and Caps Lock state (letters only change case); none for other keys.
std::optional<std::uint8_t> plain_character(const SDL_Keysym& key);

// The code page 437 character for a Unicode code point, if it has one.
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point);

// The code points of a UTF-8 text; a malformed byte gives U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace pc
