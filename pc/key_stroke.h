// One entry of the keyboard buffer: the character and the scan code, as the BIOS keeps them.
#pragma once

#include <cstdint>

namespace pc {

struct KeyStroke {
  std::uint8_t character = 0;  // 0 for an extended key (function and cursor keys)
  std::uint8_t scan_code = 0;
};

namespace scan {
inline constexpr std::uint8_t esc = 1;
inline constexpr std::uint8_t backspace = 14;
inline constexpr std::uint8_t enter = 28;
inline constexpr std::uint8_t space = 57;
inline constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t left = 75;
}  // namespace scan

inline constexpr KeyStroke key_esc{27, scan::esc};
inline constexpr KeyStroke key_enter{13, scan::enter};
inline constexpr KeyStroke key_backspace{8, scan::backspace};
inline constexpr KeyStroke key_left{0, scan::left};
constexpr KeyStroke function_key(int n) { return {0, static_cast<std::uint8_t>(scan::f1 + n - 1)}; }

}  // namespace pc
