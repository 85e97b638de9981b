// The game port at 0x201, with the hand key wired to button 1 of joystick A:
//   bits 7-4  buttons 2B, 1B, 2A, 1A; a button reads 0 while it is closed
//   bits 3-0  axis timers; with no joystick fitted they never time out and read 1
// Only button 1A (bit 4) is connected. Writes fire the axis timers and change nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/io_bus.h"

namespace pc {

class GamePort : public IoDevice {
 public:
  explicit GamePort(std::function<bool()> hand_key_down);

  std::uint8_t read(std::uint16_t port) override;
  void write(std::uint16_t port, std::uint8_t value) override;

 private:
  std::function<bool()> hand_key_down_;
};

}  // namespace pc
