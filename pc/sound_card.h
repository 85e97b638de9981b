// The sound card's digital sound processor (DSP), as far as direct sampling uses it.
// Ports, as offsets from the card's base address (0x210 to 0x280):
//   +6   reset: writing 1 and then 0 resets the DSP, which then answers 0xAA
//   +10  read data: the byte made ready last (the reset answer or a sample); reading
//        it takes it out of the read buffer, but the same byte reads again until the
//        next one is ready
//   +12  write: a command; 0x20 converts the microphone input at that moment into one
//        8-bit sample (128 = silence), ready after sound_card_conversion_ns
//        read: bit 7 set while the DSP can take a command (clear in reset and during
//        a conversion)
//   +14  read: bit 7 set while a byte waits in the read buffer
// The other ports of the card's 16 read as an open bus.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/io_bus.h"
#include "pc/ports.h"

namespace pc {

// How long the DSP takes for one direct conversion; the data-waiting bit stays clear
// until it has passed.
inline constexpr std::uint64_t sound_card_conversion_ns = 5000;

// The bases the card's jumpers allow: 0x210 to 0x280 in steps of 0x10.
constexpr bool is_sound_card_base(long base) {
  return base >= sound_card_lowest_base && base <= sound_card_highest_base && base % 0x10 == 0;
}

class SoundCard : public IoDevice {
 public:
  SoundCard(std::uint16_t base, std::function<std::uint64_t()> now_ns,
            std::function<std::uint8_t(std::uint64_t)> microphone_sample);

  std::uint8_t read(std::uint16_t port) override;
  void write(std::uint16_t port, std::uint8_t value) override;

 private:
  // A conversion whose time has passed puts its sample into the read buffer.
  void finish_conversion();
  bool converting() const { return conversion_ready_ns_ != 0; }

  std::uint16_t base_;
  std::function<std::uint64_t()> now_ns_;
  std::function<std::uint8_t(std::uint64_t)> microphone_sample_;
  bool in_reset_ = false;
  std::uint8_t data_ = 0;
  bool data_waiting_ = false;
  std::uint8_t converted_sample_ = 0;
  std::uint64_t conversion_ready_ns_ = 0;  // 0: no conversion under way
};

}  // namespace pc
