/*
 * Reads a text of timed events, one per line, into a list in time order, and finds the key stroke
 * for a character. parse_event_script passes each line that has content to parse_line, which takes
 * off the time and the event name and checks what is left. Key names go to pressed, which looks up
 * single characters through key_for_character and scan_code_of. A line that cannot be used ends
 * the whole reading with a HeadlessInputError that gives the source and line number.
 */
#include "hosts/headless/script_event.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "hosts/headless/input_error.h"

namespace pc {
namespace {

// Scan codes of the US keyboard rows, by unshifted character.
constexpr std::string_view scan_row_1 = "1234567890-=";  // scan codes 2..13
constexpr std::string_view scan_row_2 = "qwertyuiop[]";  // 16..27
constexpr std::string_view scan_row_3 = "asdfghjkl;'`";  // 30..41
constexpr std::string_view scan_row_4 = "\\zxcvbnm,./";  // 43..53
// Paired by position with shifted_to, so the two must keep the same length and order: the first,
// '!', becomes '1' and the last, '?', becomes '/'.
constexpr std::string_view shifted_from = "!@#$%^&*()_+{}:\"~|<>?";
constexpr std::string_view shifted_to = "1234567890-=[];'`\\,./";

// Keeps the time in nanoseconds well within a signed 64-bit integer: 1e7 seconds are 1e16 ns, and
// the integer reaches about 9.2e18.
constexpr double longest_script_seconds = 1e7;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Takes off upper case and Shift, then adds the place in the row to the row's first code: 'A'
// becomes 'a', 30 + 0 = 30, and '?' becomes '/', 43 + 10 = 53. A character on none of the rows
// gives 0.
std::uint8_t scan_code_of(char c) {
  c = ascii_lower(c);
  if (const auto at = shifted_from.find(c); at != std::string_view::npos) c = shifted_to[at];
  const std::array<std::pair<std::string_view, int>, 4> rows{
      {{scan_row_1, 2}, {scan_row_2, 16}, {scan_row_3, 30}, {scan_row_4, 43}}};
  for (auto [row, first] : rows) {
    if (const auto at = row.find(c); at != std::string_view::npos)
      return static_cast<std::uint8_t>(first + static_cast<int>(at));
  }
  if (c == ' ') return scan::space;
  return 0;
}

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::optional<ScriptEvent> pressed(std::string_view name) {
  ScriptEvent event;
  event.kind = ScriptEvent::Kind::Press;
  if (name.size() == 1) {
    const auto c = static_cast<std::uint8_t>(name[0]);
    // A blank cannot be given as itself, since the name arrives trimmed; it has the name Space.
    // One letter is a character, so "F" types an F.
    if (c < 0x21 || c > 0x7E) return std::nullopt;
    event.key = key_for_character(c);
    return event;
  }
  // A break is an event of its own kind and leaves the key unset, so it must be told apart before
  // the named keys.
  if (same_name(name, "Ctrl-C") || same_name(name, "Ctrl-Break")) {
    event.kind = ScriptEvent::Kind::Break;
    return event;
  }
  const std::array<std::pair<std::string_view, KeyStroke>, 5> named{{{"Esc", key_esc},
                                                                     {"Enter", key_enter},
                                                                     {"Backspace", key_backspace},
                                                                     {"Left", key_left},
                                                                     {"Space", key_for_character(' ')}}};
  for (auto [key_name, key] : named) {
    if (same_name(name, key_name)) {
      event.key = key;
      return event;
    }
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // The number must fill the rest of the name and lie in 1 to 10: F10 passes, while F0, F11 and
    // F1x end as unknown keys.
    if (error == std::errc{} && end == name.data() + name.size() && n >= 1 && n <= 10) {
      event.key = function_key(n);
      return event;
    }
  }
  return std::nullopt;
}

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the first word of s (up to a blank or tab).
std::string_view next_word(std::string_view& s) {
  s = trimmed(s);
  // With no blank left, end is npos and the word is all of s. Otherwise s keeps its leading blank
  // for the next call to trim: "1.5 press Esc" gives "1.5" and leaves " press Esc".
  const auto end = s.find_first_of(" \t");
  const std::string_view word = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
  return word;
}

// A number of seconds in fixed notation ("1.25"), nothing around it.
std::optional<double> fixed_seconds(std::string_view text) {
  double seconds = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  // from_chars stops quietly at the first character it cannot use, so the end is checked too:
  // "1.5s" reads as 1.5 but is refused.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
#else
  // The browser's C++ library reads no floating point with from_chars: the same
  // digits are checked here, and strtod reads them.
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // Needs at least one digit and allows at most one point, so "." and "1.2.3" fail here, before
  // strtod could accept part of them.
  if (digits.find_first_of("0123456789") == std::string_view::npos ||
      digits.find_first_not_of("0123456789.") != std::string_view::npos || digits.find('.') != digits.rfind('.')) {
    return std::nullopt;
  }
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  seconds = std::strtod(std::string(text).c_str(), nullptr);
#endif
  return seconds;
}

ScriptEvent parse_line(std::string_view line, const std::string& where) {
  std::string_view rest = line;
  const std::string_view seconds_text = next_word(rest);
  const std::optional<double> read = fixed_seconds(seconds_text);
  const double seconds = read.value_or(-1);
  // Written as !(seconds >= 0) so that NaN, which from_chars can read from "nan", is refused as
  // well; infinity fails the upper limit.
  if (!read || !(seconds >= 0) || seconds > longest_script_seconds) {
    throw HeadlessInputError(where + ": \"" + std::string(seconds_text) + "\" is not a time in seconds (0 or more)");
  }
  const std::string_view event_name = next_word(rest);
  std::optional<ScriptEvent> event;
  if (event_name == "key-down" || event_name == "key-up" || event_name == "capture") {
    if (!trimmed(rest).empty()) throw HeadlessInputError(where + ": nothing may follow " + std::string(event_name));
    event = ScriptEvent{};
    event->kind = event_name == "key-down" ? ScriptEvent::Kind::HandKeyDown
                  : event_name == "key-up" ? ScriptEvent::Kind::HandKeyUp
                                           : ScriptEvent::Kind::Capture;
  } else if (event_name == "press") {
    // All that is left counts as the key name, so "press a b" is refused as one unknown key.
    const std::string_view key_name = trimmed(rest);
    event = pressed(key_name);
    if (!event) {
      throw HeadlessInputError(
          where + ": unknown key \"" + std::string(key_name) +
          "\" (Esc, Enter, Backspace, Left, Space, F1..F10, Ctrl-C, Ctrl-Break or one printable character)");
    }
  } else {
    throw HeadlessInputError(where + ": unknown event \"" + std::string(event_name) +
                             "\" (key-down, key-up, press NAME or capture)");
  }
  // Rounded, not cut, because a decimal fraction may be held as a double slightly below its value;
  // 1.25 gives 1,250,000,000.
  event->at_ns = static_cast<std::uint64_t>(std::llround(seconds * 1e9));
  return *event;
}

}  // namespace

KeyStroke key_for_character(std::uint8_t character) {
  switch (character) {
    case 13:
      return key_enter;
    case 27:
      return key_esc;
    case 8:
      return key_backspace;
    default:
      // The scan rows hold ASCII only, so bytes from 0x80 on keep their character with scan code
      // 0; 'a' gives 97 with 30.
      return {character, character < 0x80 ? scan_code_of(static_cast<char>(character)) : std::uint8_t{0}};
  }
}

std::vector<ScriptEvent> parse_event_script(std::string_view text, std::string_view source_name) {
  std::vector<ScriptEvent> events;
  int line_number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and # lines are skipped, so that an error names the line as it stands
    // in the text.
    ++line_number;
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    events.push_back(parse_line(content, std::string(source_name) + ":" + std::to_string(line_number)));
  }
  sort_by_time(events);
  return events;
}

void sort_by_time(std::vector<ScriptEvent>& events) {
  // The host's poll stops at the first event that is not yet due, so an early event behind a later
  // one would be held back. The stable sort keeps a key-down and key-up of the same time in their
  // given order.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.at_ns < b.at_ns; });
}

}  // namespace pc
