/*
 * Derives the time of day from the emulated PC's tick count and does the console's waiting. Clock
 * readings, the time text and the beep all use pc_.tick_count(), which starts again at midnight,
 * so both waiting loops correct for that. The loops look for a break on every pass, so a break can
 * end a wait early.
 */
#include <cstdint>
#include <cstdio>

#include "console/console.h"
#include "console/console_error.h"
#include "pc/pc.h"
#include "pc/ports.h"

namespace console {
namespace {

constexpr std::uint32_t divisor_per_tick = 65536;
constexpr std::uint64_t seconds_per_day = 86400;
constexpr std::uint16_t beep_divisor = 1492;
constexpr std::uint32_t beep_ticks = 8;

// Hundredths of a second since midnight at a tick count, as DOS keeps the time.
std::uint64_t hundredths_at(std::uint32_t ticks) {
  return std::uint64_t{ticks} * divisor_per_tick * 100 / pc::pit_input_hz;
}

// One decimal field of a time text; false when there is no digit.
bool read_field(std::string_view s, std::size_t& at, std::uint64_t& value) {
  const std::size_t start = at;
  value = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
    // Once value reaches 86400, further digits are consumed but not added, so a long run cannot
    // overflow and still fails the range check in set_time_text: 999999 stays at 99999.
    if (value < seconds_per_day) value = value * 10 + static_cast<std::uint64_t>(s[at] - '0');
    ++at;
  }
  return at > start;
}

// Restores the speaker gate as it was, however the wait ends.
class SpeakerGateGuard {
 public:
  SpeakerGateGuard(MachineRestore& machine, int gate) : machine_(machine), gate_(gate) {}
  ~SpeakerGateGuard() { machine_.port_out(pc::port::speaker_gate, gate_); }
  SpeakerGateGuard(const SpeakerGateGuard&) = delete;
  SpeakerGateGuard& operator=(const SpeakerGateGuard&) = delete;

 private:
  MachineRestore& machine_;
  int gate_;
};

}  // namespace

float Console::seconds_since_midnight() {
  check_break();
  return static_cast<float>(pc_.tick_count() * (static_cast<double>(divisor_per_tick) / pc::pit_input_hz));
}

std::string Console::time_text() {
  check_break();
  // Adding 50 hundredths rounds to the nearest second, and the modulo has to follow it: 86399.50
  // seconds becomes 86400 and then 0, shown as 00:00:00 and not 24:00:00.
  const std::uint64_t seconds = (hundredths_at(pc_.tick_count()) + 50) / 100 % seconds_per_day;
  char text[9];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  return text;
}

void Console::set_time_text(std::string_view s) {
  check_break();
  std::size_t at = 0;
  std::uint64_t hours = 0;
  std::uint64_t minutes = 0;
  std::uint64_t seconds = 0;
  if (!read_field(s, at, hours)) throw ConsoleError(error::argument_out_of_range);
  if (at < s.size() && s[at] == ':') {
    ++at;
    read_field(s, at, minutes);
    if (at < s.size() && s[at] == ':') {
      ++at;
      read_field(s, at, seconds);
    }
  }
  if (hours > 23 || minutes > 59 || seconds > 59) throw ConsoleError(error::argument_out_of_range);
  restore_.set_time_of_day(static_cast<double>(hours * 3600 + minutes * 60 + seconds));
}

void Console::wait_seconds(float seconds) {
  const float start = seconds_since_midnight();
  for (;;) {
    float passed = seconds_since_midnight() - start;
    // The clock passed midnight: from 86395 to 5 is -86390, and a day added makes it 10.
    if (passed < 0) passed += static_cast<float>(seconds_per_day);
    if (passed >= seconds) return;
  }
}

void Console::beep() {
  check_break();
  pc_.port_out(pc::port::pit_mode, pc::pit_channel_2_square_wave);
  pc_.port_out(pc::port::pit_channel_2, static_cast<std::uint8_t>(beep_divisor & 0xFF));
  pc_.port_out(pc::port::pit_channel_2, static_cast<std::uint8_t>(beep_divisor >> 8));
  const std::uint8_t gate = pc_.port_in(pc::port::speaker_gate);
  // Made after the gate is read and before it is changed, so a break thrown in the loop below also
  // puts the old value back.
  const SpeakerGateGuard put_back(restore_, gate);
  pc_.port_out(pc::port::speaker_gate,
               static_cast<std::uint8_t>(gate | pc::speaker_gate_timer_2 | pc::speaker_gate_data));
  const std::uint32_t start = pc_.tick_count();
  for (;;) {
    check_break();
    // Adding a day first keeps the unsigned difference from going below zero: started 2 ticks
    // before midnight, a count of 6 gives 8, which ends the beep.
    const std::uint32_t passed = (pc_.tick_count() + pc::ticks_per_day - start) % pc::ticks_per_day;
    if (passed >= beep_ticks) return;
  }
}

void Console::wait_for_tick() {
  check_break();
  pc_.halt();
}

void Console::busy_delay(long steps) {
  check_break();
  // A negative count would become a huge one in the cast.
  if (steps > 0) pc_.charge(pc::Operation::DelayStep, static_cast<std::uint64_t>(steps));
}

}  // namespace console
