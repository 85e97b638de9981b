/*
 * Works out the timer's counts from elapsed machine time instead of stepping them. A mode write
 * picks which bytes of a count are transferred; count writes gather them until load() has a full
 * divisor, notes the time and calls reloaded_. Reads derive the present count from that time, or
 * return a latched one.
 */
#include "pc/interval_timer.h"

#include <utility>

#include "pc/pit_clock.h"
#include "pc/ports.h"

namespace pc {

IntervalTimer::IntervalTimer(std::function<std::uint64_t()> now_ns, std::function<void(int channel)> reloaded)
    : now_ns_(std::move(now_ns)), reloaded_(std::move(reloaded)) {}

void IntervalTimer::write(std::uint16_t port, std::uint8_t value) {
  if (port == port::pit_mode) {
    write_mode(value);
  } else {
    write_count(port - port::pit_channel_0, value);
  }
}

std::uint8_t IntervalTimer::read(std::uint16_t port) {
  if (port == port::pit_mode) return open_bus;
  Channel& channel = channels_[port - port::pit_channel_0];
  const std::uint16_t count = channel.latched ? channel.latch : current_count(channel);
  std::uint8_t byte = 0;
  switch (channel.access) {
    case Access::Low:
      byte = static_cast<std::uint8_t>(count & 0xFF);
      break;
    case Access::High:
      byte = static_cast<std::uint8_t>(count >> 8);
      break;
    case Access::Latch:
    case Access::LowHigh:
      byte = static_cast<std::uint8_t>(channel.read_high_next ? count >> 8 : count & 0xFF);
      channel.read_high_next = !channel.read_high_next;
      break;
  }
  // A latched count is held until it has been read in full: after one byte in the single-byte
  // modes, after the high byte in LowHigh.
  if (channel.access != Access::LowHigh || !channel.read_high_next) channel.latched = false;
  return byte;
}

void IntervalTimer::write_mode(std::uint8_t value) {
  const int selected = value >> 6;
  if (selected == 3) return;
  Channel& channel = channels_[selected];
  const auto access = static_cast<Access>((value >> 4) & 0x03);
  if (access == Access::Latch) {
    // A second latch command before the first is read out is ignored, so both bytes come from one
    // moment.
    if (!channel.latched) {
      channel.latch = current_count(channel);
      channel.latched = true;
      channel.read_high_next = false;
    }
    return;
  }
  channel.access = access;
  channel.high_byte_next = false;
  channel.read_high_next = false;
  channel.latched = false;
}

void IntervalTimer::write_count(int selected, std::uint8_t value) {
  Channel& channel = channels_[selected];
  switch (channel.access) {
    case Access::Low:
      load(selected, value);
      break;
    case Access::High:
      load(selected, static_cast<std::uint32_t>(value) << 8);
      break;
    case Access::Latch:
    case Access::LowHigh:
      if (!channel.high_byte_next) {
        channel.pending_low = value;
        channel.high_byte_next = true;
      } else {
        channel.high_byte_next = false;
        load(selected, channel.pending_low | static_cast<std::uint32_t>(value) << 8);
      }
      break;
  }
}

void IntervalTimer::load(int selected, std::uint32_t count) {
  Channel& channel = channels_[selected];
  // Divisor and load time are set before the callback, which may already ask for divisor().
  channel.divisor = count == 0 ? max_divisor : count;
  channel.loaded_at_ns = now_ns_();
  reloaded_(selected);
}

// The count runs down once per input cycle from the divisor and reloads at the end.
std::uint16_t IntervalTimer::current_count(const Channel& channel) const {
  // With a divisor of 1000, 250 cycles leave 750 and 1000 cycles leave 1000 again. A full 65536
  // does not fit 16 bits and reads as 0.
  const std::uint64_t cycles = pit_cycles(now_ns_() - channel.loaded_at_ns);
  const std::uint64_t remaining = channel.divisor - cycles % channel.divisor;
  return static_cast<std::uint16_t>(remaining & 0xFFFF);
}

}  // namespace pc
