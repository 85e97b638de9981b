// Timed inputs of the headless machine, read from lines `SECONDS EVENT`:
//   key-down, key-up      the hand key closes or opens
//   press NAME            a key: Esc, Enter, Backspace, Left, F1..F10, Space, Ctrl-C,
//                         Ctrl-Break, or one printable character
//   capture               a screen capture of the screen as it stands then
// Blank lines and lines starting with # are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key_stroke.h"

namespace pc {

struct ScriptEvent {
  enum class Kind { HandKeyDown, HandKeyUp, Press, Break, Capture };
  std::uint64_t at_ns = 0;
  Kind kind = Kind::Press;
  KeyStroke key;  // Press only
};

// The events in time order (events of the same time keep their order). A malformed
// line raises HeadlessInputError naming `source_name` and the line number.
std::vector<ScriptEvent> parse_event_script(std::string_view text, std::string_view source_name);

// Puts the events in time order; events of the same time keep their order.
void sort_by_time(std::vector<ScriptEvent>& events);

// The keystroke of a typed character, with the scan code of a US keyboard where it has one.
KeyStroke key_for_character(std::uint8_t character);

}  // namespace pc
