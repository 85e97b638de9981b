// The hand-key sources a command line names: `keyboard`, `mouse`, `joystick`,
// `serial:DEVICE[:cts|dsr|dcd]`, `midi[:PORT]` and `audio[:HZ]`, one or several
// separated by commas.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

enum class SerialInput { Cts, Dsr, Dcd };

struct KeySourceChoice {
  enum class Kind { Keyboard, Mouse, Joystick, Serial, Midi, Audio };
  Kind kind = Kind::Keyboard;
  std::string device{};                         // serial: the port; midi: a port's number or part of its name
  SerialInput serial_input = SerialInput::Cts;  // the line the key closes
  std::optional<double> tone_hz{};              // audio: found from the signal when not given
  bool operator==(const KeySourceChoice&) const = default;
};

// One source; nothing for a text that names none.
std::optional<KeySourceChoice> key_source_from(std::string_view text);
// A comma-separated list of sources, each named once at most; nothing when any part
// names none or the list is empty.
std::optional<std::vector<KeySourceChoice>> key_sources_from(std::string_view text);

inline constexpr std::string_view default_key_sources = "keyboard,mouse,joystick";
inline constexpr std::string_view key_source_grammar =
    "keyboard|mouse|joystick|serial:DEVICE[:cts|dsr|dcd]|midi[:PORT]|audio[:HZ]";

}  // namespace command_line
