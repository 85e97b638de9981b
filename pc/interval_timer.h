// The programmable interval timer (8253/8254) at ports 0x40-0x43. Channel 0 drives
// the tick clock, channel 2 the speaker; channel 1 (memory refresh) is kept but drives
// nothing. Every channel counts down from its divisor and reloads, whatever counting
// mode is asked for. Counts are binary; BCD and the read-back command are not emulated.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "pc/io_bus.h"

namespace pc {

// A count of 0 written to a channel stands for 65536.
inline constexpr std::uint32_t max_divisor = 65536;

class IntervalTimer : public IoDevice {
 public:
  // now_ns gives the machine time (for counter reads); reloaded(channel) is called
  // when a channel has been given a complete new count.
  IntervalTimer(std::function<std::uint64_t()> now_ns, std::function<void(int channel)> reloaded);

  std::uint8_t read(std::uint16_t port) override;
  void write(std::uint16_t port, std::uint8_t value) override;

  // The divisor (1..65536) channel 0..2 counts down from.
  std::uint32_t divisor(int channel) const { return channels_[channel].divisor; }

 private:
  // Mode byte written to port 0x43:
  //   bits 7-6  channel (0..2; 3 is the read-back command)
  //   bits 5-4  access: 0 latch the count, 1 low byte only, 2 high byte only, 3 low then high
  //   bits 3-1  counting mode
  //   bit  0    BCD counting
  enum class Access : std::uint8_t { Latch = 0, Low = 1, High = 2, LowHigh = 3 };
  struct Channel {
    Access access = Access::LowHigh;
    std::uint32_t divisor = max_divisor;
    std::uint8_t pending_low = 0;  // low byte of a LowHigh count waiting for its high byte
    bool high_byte_next = false;
    bool read_high_next = false;
    bool latched = false;
    std::uint16_t latch = 0;
    std::uint64_t loaded_at_ns = 0;
  };

  void write_mode(std::uint8_t value);
  void write_count(int channel, std::uint8_t value);
  void load(int channel, std::uint32_t count);
  std::uint16_t current_count(const Channel& channel) const;

  std::function<std::uint64_t()> now_ns_;
  std::function<void(int)> reloaded_;
  std::array<Channel, 3> channels_{};
};

}  // namespace pc
