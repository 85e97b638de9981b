// Port 0x61 of the keyboard controller as far as the speaker uses it:
//   bit 0  gate of timer channel 2 (1 = the channel counts and drives its output)
//   bit 1  speaker data (1 = the channel 2 output reaches the speaker)
// The other bits are kept and read back as they were written.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/io_bus.h"

namespace pc {

class SpeakerGate : public IoDevice {
 public:
  explicit SpeakerGate(std::function<void()> changed);

  std::uint8_t read(std::uint16_t port) override;
  void write(std::uint16_t port, std::uint8_t value) override;

  // Both bits set: the speaker sounds the channel 2 square wave.
  bool sounding() const;

 private:
  std::function<void()> changed_;
  std::uint8_t value_ = 0;
};

}  // namespace pc
