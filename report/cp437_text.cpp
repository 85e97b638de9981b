/*
 * Converts text between code page 437 and UTF-8 in both directions through one table of the upper
 * 128 characters. Going out, a byte indexes the table and the code point found is encoded; coming
 * back, a sequence is decoded and the table is searched for its position. Bytes below 0x80 bypass
 * the table both ways, and what cannot be converted becomes "?".
 */
#include "report/cp437_text.h"

#include <array>
#include <cstdint>

namespace report {
namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> upperHalf{
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

}  // namespace

// Each continuation byte carries six bits and the lead byte the rest, with the length marked in
// its top bits. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string utf8FromCp437(std::string_view text) {
  std::string out;
  for (char raw : text) {
    // char may be signed, and a byte from 0x80 up would then compare as negative and miss the
    // table.
    const auto byte = static_cast<std::uint8_t>(raw);
    if (byte < 0x80) {
      // Control bytes have no place in a report file.
      out += byte < 0x20 ? '?' : raw;
    } else {
      appendUtf8(out, upperHalf[byte - 0x80]);
    }
  }
  return out;
}

std::string cp437FromUtf8(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      // Control bytes pass through unchanged here, unlike in the other direction.
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // A continuation byte in lead position gets length 1, which the validity test below rejects.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    // The length is tested against the end of the text first, so the loop never reads past it when
    // a sequence is cut short.
    bool valid = length > 1 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += '?';
      // Moving on by one byte only lets the next byte start afresh: C3 followed by "A" gives "?A"
      // and the letter survives.
      ++i;
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < upperHalf.size(); ++k) {
      // C3 A9 decodes to U+00E9, found at index 2, so it becomes byte 0x82. Without a match the
      // "?" stands, once for the whole sequence.
      if (upperHalf[k] == c) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace report
