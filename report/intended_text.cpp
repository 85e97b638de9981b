/*
 * Turns the bytes of a text into characters of the code table with their patterns and word
 * numbers, or into a one-line reason for refusing it. The bytes become code points first, with
 * undecodable ones kept and flagged; each is then looked up in the table, in its own case and then
 * the other. Nothing is dropped silently: one character that cannot be sent refuses the whole
 * text.
 */
#include "report/intended_text.h"

#include <cstdint>
#include <optional>

#include "morse/code_table.h"
#include "report/cp437_text.h"

namespace report {
namespace {

struct CodePoint {
  char32_t value = 0;
  bool valid = true;  // false for a byte that begins no UTF-8 sequence
};

// `bytes` comes without its mark. `unit` reads two bytes, so its index must leave one more in
// range.
std::vector<CodePoint> utf16CodePoints(std::string_view bytes, bool bigEndian) {
  std::vector<CodePoint> points;
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<std::uint8_t>(bytes[i]);
    const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
        // surrogate without its partner falls through and is flagged invalid.
        points.push_back({0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)});
        i += 2;
        continue;
      }
    }
    points.push_back({u, !(u >= 0xD800 && u < 0xE000)});
  }
  // A last odd byte makes an invalid point, so a truncated text is refused rather than shortened.
  if (bytes.size() % 2 != 0) points.push_back({0, false});
  return points;
}

std::vector<CodePoint> utf8CodePoints(std::string_view bytes) {
  std::vector<CodePoint> points;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    // Length 0 marks a continuation byte (0x80 to 0xBF) that stands where a character should
    // begin.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    char32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : length == 2 ? lead & 0x1F : lead;
    bool valid = length > 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      // Each further byte adds six bits: C3 A4 gives 3, then (3 << 6) | 0x24 = 0xE4, ä.
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Reports the lead byte, as `c` may be half built, and moves on by one byte so that reading
      // can recover at the next.
      points.push_back({lead, false});
      ++i;
      continue;
    }
    points.push_back({c});
    i += length;
  }
  return points;
}

std::vector<CodePoint> codePoints(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return utf8CodePoints(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return utf16CodePoints(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return utf16CodePoints(bytes.substr(2), true);
  // UTF-16 is recognised by its mark alone; without one the bytes are read as UTF-8.
  return utf8CodePoints(bytes);
}

bool separatesWords(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }

// The other case of a Latin letter, for the letters of the first 256 code points.
std::optional<char32_t> otherCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xF7 and 0xD7 are the division and multiplication signs, which lie among the letters but have
  // no case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return std::nullopt;
}

std::string utf8Of(char32_t c) {
  std::string text;
  appendUtf8(text, c);
  return text;
}

// The table's character for a code point in either case, with its pattern.
std::optional<TextCharacter> sendable(morse::CodeTable table, char32_t c) {
  for (const std::optional<char32_t> candidate : {std::optional<char32_t>(c), otherCase(c)}) {
    if (!candidate || *candidate < 0x20) continue;
    const std::string cp437 = cp437FromUtf8(utf8Of(*candidate));
    // A "?" that came from any other code point means code page 437 lacks the character; accepting
    // it would send a question mark instead.
    if (cp437 == "?" && *candidate != '?') continue;
    const std::string_view pattern = morse::lookupPattern(table, cp437);
    if (!pattern.empty()) return TextCharacter{cp437, pattern, 0};
  }
  return std::nullopt;
}

std::string shown(const CodePoint& p) {
  if (!p.valid) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("the byte 0x") + digits[(p.value >> 4) & 0xF] + digits[p.value & 0xF];
  }
  if (p.value < 0x20 || p.value == 0x7F) return "a control character";
  return "\"" + utf8Of(p.value) + "\"";
}

}  // namespace

TextReading readIntendedText(morse::CodeTable table, std::string_view bytes) {
  IntendedText text;
  std::string refused;
  int refusedCount = 0;
  constexpr int refusalsNamed = 5;
  int line = 1;
  int column = 0;
  int word = 0;
  bool gap = false;
  for (const CodePoint& p : codePoints(bytes)) {
    if (p.valid && p.value == '\n') {
      ++line, column = 0, gap = true;
      continue;
    }
    ++column;
    if (p.valid && separatesWords(p.value)) {
      gap = true;
      continue;
    }
    const std::optional<TextCharacter> c = p.valid ? sendable(table, p.value) : std::nullopt;
    if (!c) {
      if (refusedCount++ < refusalsNamed) {
        refused += (refused.empty() ? "" : ", ") + shown(p) + " at line " + std::to_string(line) + ", column " +
                   std::to_string(column);
      }
      continue;
    }
    // The word number rises at the next character, not at the blank, so leading blanks and runs of
    // them add no empty words: "a  b" gives words 0 and 1.
    if (gap && !text.characters.empty()) ++word;
    gap = false;
    text.characters.push_back({c->text, c->pattern, word});
  }
  if (refusedCount > 0) {
    // With 7 refused, five are named and "and 2 more" follows.
    if (refusedCount > refusalsNamed) refused += " and " + std::to_string(refusedCount - refusalsNamed) + " more";
    return TextRefusal{"the text holds characters the code form cannot send: " + refused};
  }
  if (text.characters.empty()) return TextRefusal{"the text holds no character to send"};
  if (text.characters.size() > mostTextCharacters) {
    return TextRefusal{"the text has " + std::to_string(text.characters.size()) + " characters; at most " +
                       std::to_string(mostTextCharacters) + " are scored"};
  }
  return text;
}

}  // namespace report
