/*
 * Reads a comma-separated list of key sources, such as "serial:/dev/ttyS0:dsr,audio:700", and
 * yields nothing at all if one entry is bad. key_sources_from() cuts at the commas;
 * key_source_from() cuts each entry at its first colon and picks the kind by name. What follows
 * that colon goes to serial_from() or tone_from(), or becomes the MIDI device name.
 */
#include "command_line/key_source_choice.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace command_line {
namespace {

constexpr double lowest_tone_hz = 50;
constexpr double highest_tone_hz = 20000;

struct SerialInputName {
  SerialInput input;
  std::string_view name;
};
constexpr SerialInputName serial_input_names[] = {
    {SerialInput::Cts, "cts"}, {SerialInput::Dsr, "dsr"}, {SerialInput::Dcd, "dcd"}};

std::optional<double> tone_from(std::string_view text) {
  double hz = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hz, std::chars_format::fixed);
  // The whole text must be the number: "700Hz" stops early at the H, and "7e2" at the e, since the
  // fixed format takes no exponent. A parsed "nan" would pass both range comparisons, so
  // isfinite() has to refuse it.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(hz) || hz < lowest_tone_hz ||
      hz > highest_tone_hz)
    return std::nullopt;
  return hz;
}

// A serial device's own name may hold colons (/dev/serial/by-path/...:1.0-port0); only
// a last part that names an input line is taken as one.
std::optional<KeySourceChoice> serial_from(std::string_view rest) {
  KeySourceChoice choice{.kind = KeySourceChoice::Kind::Serial};
  if (const auto colon = rest.rfind(':'); colon != std::string_view::npos) {
    const std::string_view last = rest.substr(colon + 1);
    const auto* named = std::find_if(std::begin(serial_input_names), std::end(serial_input_names),
                                     [&](const SerialInputName& entry) { return entry.name == last; });
    // "/dev/ttyS0:dsr" becomes device /dev/ttyS0 with input Dsr. If the last part is no known
    // name, the colon stays in the device name and serial_input keeps its default.
    if (named != std::end(serial_input_names)) {
      choice.serial_input = named->input;
      rest = rest.substr(0, colon);
    }
  }
  // Reached empty by "serial:" and by "serial::cts", where only an input is named. "serial:cts"
  // has no second colon, so there cts is the device.
  if (rest.empty()) return std::nullopt;
  choice.device = std::string(rest);
  return choice;
}

}  // namespace

std::optional<KeySourceChoice> key_source_from(std::string_view text) {
  using Kind = KeySourceChoice::Kind;
  const auto colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  // Keeps a missing colon apart from an empty remainder: "midi" is accepted, "midi:" is refused.
  const std::optional<std::string_view> rest =
      colon == std::string_view::npos ? std::nullopt : std::optional(text.substr(colon + 1));
  if (!rest) {
    if (name == "keyboard") return KeySourceChoice{.kind = Kind::Keyboard};
    if (name == "mouse") return KeySourceChoice{.kind = Kind::Mouse};
    if (name == "joystick") return KeySourceChoice{.kind = Kind::Joystick};
    if (name == "midi") return KeySourceChoice{.kind = Kind::Midi};
    if (name == "audio") return KeySourceChoice{.kind = Kind::Audio};
    return std::nullopt;
  }
  if (name == "serial") return serial_from(*rest);
  if (name == "midi" && !rest->empty()) return KeySourceChoice{.kind = Kind::Midi, .device = std::string(*rest)};
  if (name == "audio") {
    const std::optional<double> hz = tone_from(*rest);
    if (!hz) return std::nullopt;
    return KeySourceChoice{.kind = Kind::Audio, .tone_hz = hz};
  }
  return std::nullopt;
}

std::optional<std::vector<KeySourceChoice>> key_sources_from(std::string_view text) {
  std::vector<KeySourceChoice> choices;
  for (;;) {
    const auto comma = text.find(',');
    const std::optional<KeySourceChoice> choice = key_source_from(text.substr(0, comma));
    // A repeated source refuses the whole list, as in "keyboard,keyboard". An empty entry matches
    // no name, so an empty text, a doubled comma and a trailing comma are refused too.
    if (!choice || std::find(choices.begin(), choices.end(), *choice) != choices.end()) return std::nullopt;
    choices.push_back(*choice);
    if (comma == std::string_view::npos) return choices;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace command_line
