/*
 * Turns what SDL reports of the keyboard into PC terms. Key positions go through pc_scan_code for
 * a scan code or through keystroke_for_key for a whole keystroke, and both fall back on
 * cursor_scan_code for the navigation keys and the keypad. Typed text takes another path:
 * decode_utf8 splits it into code points, and cp437_from_unicode maps a code point to the PC's
 * character. No function keeps state between calls, and a key or character without a counterpart
 * gives 0 or an empty optional.
 */
#include "hosts/sdl/sdl_keyboard.h"

#include <array>

namespace pc {
namespace {

// Unicode code points of code page 437 characters 128..255.
constexpr std::array<char16_t, 128> cp437_upper_half{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr std::uint8_t scan_tab = 15;
// The gaps at 74, 76 and 78 are the keypad's minus, 5 and plus, which pc_scan_code returns itself.
constexpr std::uint8_t scan_home = 71;
constexpr std::uint8_t scan_up = 72;
constexpr std::uint8_t scan_page_up = 73;
constexpr std::uint8_t scan_right = 77;
constexpr std::uint8_t scan_end = 79;
constexpr std::uint8_t scan_down = 80;
constexpr std::uint8_t scan_page_down = 81;
constexpr std::uint8_t scan_insert = 82;
constexpr std::uint8_t scan_delete = 83;

// Gives 0 when the key moves no cursor. The dedicated keys are looked up first, so Num Lock has no
// effect on them.
std::uint8_t cursor_scan_code(SDL_Scancode scancode, bool num_lock) {
  switch (scancode) {
    case SDL_SCANCODE_HOME:
      return scan_home;
    case SDL_SCANCODE_UP:
      return scan_up;
    case SDL_SCANCODE_PAGEUP:
      return scan_page_up;
    case SDL_SCANCODE_LEFT:
      return scan::left;
    case SDL_SCANCODE_RIGHT:
      return scan_right;
    case SDL_SCANCODE_END:
      return scan_end;
    case SDL_SCANCODE_DOWN:
      return scan_down;
    case SDL_SCANCODE_PAGEDOWN:
      return scan_page_down;
    case SDL_SCANCODE_INSERT:
      return scan_insert;
    case SDL_SCANCODE_DELETE:
      return scan_delete;
    default:
      break;
  }
  // With Num Lock on the keypad types digits, which arrive as text.
  if (num_lock) return 0;
  // The keypad shares the codes of the dedicated keys: keypad 7 gives 71, the same as Home. Keypad
  // 5 has no cursor meaning and gives 0.
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return scan_home;
    case SDL_SCANCODE_KP_8:
      return scan_up;
    case SDL_SCANCODE_KP_9:
      return scan_page_up;
    case SDL_SCANCODE_KP_4:
      return scan::left;
    case SDL_SCANCODE_KP_6:
      return scan_right;
    case SDL_SCANCODE_KP_1:
      return scan_end;
    case SDL_SCANCODE_KP_2:
      return scan_down;
    case SDL_SCANCODE_KP_3:
      return scan_page_down;
    case SDL_SCANCODE_KP_0:
      return scan_insert;
    case SDL_SCANCODE_KP_PERIOD:
      return scan_delete;
    default:
      return 0;
  }
}

}  // namespace

// Goes by position alone, whatever the layout or modifiers. The runs that are consecutive in SDL
// are computed or indexed, the single keys come from the switch, and the rest goes to
// cursor_scan_code.
std::uint8_t pc_scan_code(SDL_Scancode scancode) {
  // Letters, in the order of SDL's key positions A..Z.
  static constexpr std::array<std::uint8_t, 26> letters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  // SDL numbers A..Z consecutively, so the difference is the index: C is 2 and gives 46.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return letters[scancode - SDL_SCANCODE_A];
  // The digit row 1..9, 0 is 2..11 on the PC as in SDL's order.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL puts 0 after 9, so key 1 gives 2 + 0 = 2 and key 0 gives 2 + 9 = 11.
    return static_cast<std::uint8_t>(2 + (scancode - SDL_SCANCODE_1));
  }
  // Stops at F10 because the PC's codes for F11 and F12 do not continue the run; the switch below
  // has them as 87 and 88.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<std::uint8_t>(scan::f1 + (scancode - SDL_SCANCODE_F1));
  }
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return scan::esc;
    case SDL_SCANCODE_MINUS:
      return 12;
    case SDL_SCANCODE_EQUALS:
      return 13;
    case SDL_SCANCODE_BACKSPACE:
      return scan::backspace;
    case SDL_SCANCODE_TAB:
      return scan_tab;
    case SDL_SCANCODE_LEFTBRACKET:
      return 26;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 27;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return scan::enter;
    case SDL_SCANCODE_SEMICOLON:
      return 39;
    case SDL_SCANCODE_APOSTROPHE:
      return 40;
    case SDL_SCANCODE_GRAVE:
      return 41;
    case SDL_SCANCODE_BACKSLASH:
    // SDL tells the ISO keyboard's key beside Enter from the US backslash; the PC has one code for
    // both.
    case SDL_SCANCODE_NONUSHASH:
      return 43;
    case SDL_SCANCODE_COMMA:
      return 51;
    case SDL_SCANCODE_PERIOD:
      return 52;
    case SDL_SCANCODE_SLASH:
      return 53;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 55;
    case SDL_SCANCODE_SPACE:
      return scan::space;
    case SDL_SCANCODE_KP_MINUS:
      return 74;
    case SDL_SCANCODE_KP_5:
      return 76;
    case SDL_SCANCODE_KP_PLUS:
      return 78;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    case SDL_SCANCODE_F11:
      return 87;
    case SDL_SCANCODE_F12:
      return 88;
    default:
      // A scan code names the position, so Num Lock is passed as off: keypad 7 gives 71 in either
      // state. With the real state the keypad digits would give 0 while Num Lock is on.
      return cursor_scan_code(scancode, false);
  }
}

// Of the modifiers only Num Lock counts here, so Tab gives the same keystroke with or without
// Shift. F11 and F12 give none.
std::optional<KeyStroke> keystroke_for_key(SDL_Scancode scancode, SDL_Keymod modifiers) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return key_enter;
    case SDL_SCANCODE_ESCAPE:
      return key_esc;
    case SDL_SCANCODE_BACKSPACE:
      return key_backspace;
    case SDL_SCANCODE_TAB:
      return KeyStroke{9, scan_tab};
    default:
      break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    // function_key is given the key's number counted from 1, so F1 passes 1 and F10 passes 10.
    return function_key(1 + (scancode - SDL_SCANCODE_F1));
  }
  // With Num Lock on, keypad 7 comes back as 0 and gives no keystroke, so its digit is not typed
  // twice when the text input arrives. With Num Lock off it gives character 0 with scan code 71.
  const std::uint8_t cursor = cursor_scan_code(scancode, (modifiers & KMOD_NUM) != 0);
  if (cursor != 0) return KeyStroke{0, cursor};
  return std::nullopt;
}

std::optional<std::uint8_t> plain_character(const SDL_Keysym& key) {
  // Checked before the cast to a byte: SDL's codes for keys without a character, such as the
  // arrows, lie far above '~' and would be cut down to some unrelated character.
  if (key.sym < ' ' || key.sym > '~') return std::nullopt;
  const auto character = static_cast<std::uint8_t>(key.sym);
  // Shift is not applied to anything but letters, so Shift with 1 still gives '1'.
  if (character < 'a' || character > 'z') return character;
  const bool shifted = (key.mod & KMOD_SHIFT) != 0;
  const bool caps = (key.mod & KMOD_CAPS) != 0;
  // Shift and Caps Lock cancel each other: 'a' with one of them gives 97 - 97 + 65 = 65, 'A', and
  // with both stays 'a'.
  return shifted != caps ? static_cast<std::uint8_t>(character - 'a' + 'A') : character;
}

// Control characters and 0x7F give none, and neither does the U+FFFD that decode_utf8 puts in for
// malformed bytes, since the table lacks it.
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
  for (std::size_t i = 0; i < cp437_upper_half.size(); ++i) {
    // The index is the character's distance from 128: U+00E9 stands at index 2 and gives 130.
    if (cp437_upper_half[i] == code_point) return static_cast<std::uint8_t>(128 + i);
  }
  return std::nullopt;
}

// Each turn of the loop adds one code point and moves on by at least one byte, so it ends on any
// input; an empty text gives an empty list.
std::vector<char32_t> decode_utf8(std::string_view text) {
  constexpr char32_t replacement = 0xFFFD;
  std::vector<char32_t> code_points;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Stays 0 for a byte that cannot begin a sequence, such as a stray continuation byte, which
    // the check below then rejects.
    int length = 0;
    char32_t code_point = 0;
    if (lead < 0x80) {
      length = 1;
      code_point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code_point = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code_point = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code_point = lead & 0x07u;
    }
    // The length is compared with what is left before any further byte is read, so a sequence cut
    // off at the end of the text is malformed and not read past the end.
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      // Each continuation byte adds six bits. For E2 96 88 the lead gives 0x2, then 0x96, then
      // 0x2588, which cp437_from_unicode maps to 219.
      code_point = (code_point << 6) | (next & 0x3Fu);
    }
    if (valid) {
      code_points.push_back(code_point);
      i += static_cast<std::size_t>(length);
    } else {
      code_points.push_back(replacement);
      // Skips only the lead byte, so that what follows is looked at afresh: C3 41 gives U+FFFD and
      // then 'A'.
      ++i;
    }
  }
  return code_points;
}

}  // namespace pc
