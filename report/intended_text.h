// The text that was meant to be sent, read as text: UTF-8 with or without its
// byte-order mark, or UTF-16 by its mark; blanks and line breaks separate words,
// and every other character must be one the code form can send.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "morse/code_form.h"

namespace report {

struct TextCharacter {
  std::string text;          // the code table's character, code page 437
  std::string_view pattern;  // ".-" ...
  int word = 0;
};

struct IntendedText {
  std::vector<TextCharacter> characters;
};

// Why a text cannot be scored against: one line, without the file's name.
struct TextRefusal {
  std::string reason;
};

using TextReading = std::variant<IntendedText, TextRefusal>;

// Six times the characters of the largest recording the analyzers load.
inline constexpr std::size_t mostTextCharacters = 50000;

// Lower and upper case are the same letter, as are the accented capitals and the
// table's small accented letters (Ä and ä).
TextReading readIntendedText(morse::CodeTable table, std::string_view bytes);

}  // namespace report
