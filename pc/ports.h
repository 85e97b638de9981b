// I/O port numbers and register bits of the emulated PC.
#pragma once

#include <cstdint>

namespace pc {

// Input clock of the programmable interval timer.
inline constexpr std::uint32_t pit_input_hz = 1193180;
// The BIOS tick counter returns to 0 after this many ticks (24 h at divisor 65536).
inline constexpr std::uint32_t ticks_per_day = 1573040;

namespace port {
inline constexpr std::uint16_t pit_channel_0 = 0x40;
inline constexpr std::uint16_t pit_channel_2 = 0x42;
inline constexpr std::uint16_t pit_mode = 0x43;
inline constexpr std::uint16_t speaker_gate = 0x61;
inline constexpr std::uint16_t game_port = 0x201;
}  // namespace port

// The sound card's DSP ports, as offsets from its base address, and its byte values.
namespace sound_card_port {
inline constexpr int reset = 6;
inline constexpr int read_data = 10;
inline constexpr int write_command = 12;
inline constexpr int read_status = 14;
inline constexpr int count = 16;
}  // namespace sound_card_port
inline constexpr std::uint16_t sound_card_default_base = 0x220;
inline constexpr std::uint16_t sound_card_lowest_base = 0x210;
inline constexpr std::uint16_t sound_card_highest_base = 0x280;
inline constexpr std::uint8_t sound_card_reset_answer = 0xAA;
inline constexpr std::uint8_t sound_card_direct_adc = 0x20;

// Timer mode register values: low byte then high byte, mode 3 (square wave), binary,
// for channel 0 (the system tick) and channel 2 (the speaker tone).
inline constexpr std::uint8_t pit_channel_0_square_wave = 0x36;
inline constexpr std::uint8_t pit_channel_2_square_wave = 0xB6;

// Port 0x61: bit 0 gates timer channel 2, bit 1 connects its output to the speaker.
inline constexpr std::uint8_t speaker_gate_timer_2 = 0x01;
inline constexpr std::uint8_t speaker_gate_data = 0x02;

// Port 0x201: bit 4 is button 1 of joystick A; it reads 0 while the button (the hand key) is closed.
inline constexpr std::uint8_t game_port_button_1 = 0x10;

}  // namespace pc
