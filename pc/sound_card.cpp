/*
 * Emulates the DSP lazily: nothing happens between port accesses, so each read or write first
 * settles a conversion whose time has come and then acts on the resulting state. Resets and
 * commands change that state, and the status ports report it.
 */
#include "pc/sound_card.h"

#include <utility>

#include "pc/ports.h"

namespace pc {

SoundCard::SoundCard(std::uint16_t base, std::function<std::uint64_t()> now_ns,
                     std::function<std::uint8_t(std::uint64_t)> microphone_sample)
    : base_(base), now_ns_(std::move(now_ns)), microphone_sample_(std::move(microphone_sample)) {}

void SoundCard::finish_conversion() {
  if (!converting() || now_ns_() < conversion_ready_ns_) return;
  conversion_ready_ns_ = 0;
  data_ = converted_sample_;
  data_waiting_ = true;
}

std::uint8_t SoundCard::read(std::uint16_t port) {
  finish_conversion();
  constexpr std::uint8_t bit_7 = 0x80;
  constexpr std::uint8_t other_bits = 0x7F;
  switch (port - base_) {
    case sound_card_port::read_data:
      data_waiting_ = false;
      return data_;
    case sound_card_port::write_command:
      return in_reset_ || converting() ? other_bits : static_cast<std::uint8_t>(bit_7 | other_bits);
    case sound_card_port::read_status:
      return data_waiting_ ? static_cast<std::uint8_t>(bit_7 | other_bits) : other_bits;
    default:
      return open_bus;
  }
}

void SoundCard::write(std::uint16_t port, std::uint8_t value) {
  finish_conversion();
  if (port - base_ == sound_card_port::reset) {
    if ((value & 1) != 0) {
      in_reset_ = true;
    } else if (in_reset_) {
      in_reset_ = false;
      // A reset abandons a conversion under way, so its sample cannot replace the answer byte
      // later.
      conversion_ready_ns_ = 0;
      data_ = sound_card_reset_answer;
      data_waiting_ = true;
    }
    return;
  }
  if (port - base_ != sound_card_port::write_command || in_reset_ || converting()) return;
  if (value == sound_card_direct_adc) {
    const std::uint64_t now = now_ns_();
    // The input is sampled now but held back: a command at 20000 ns makes its byte available from
    // 25000 ns on.
    converted_sample_ = microphone_sample_(now);
    conversion_ready_ns_ = now + sound_card_conversion_ns;
  }
}

}  // namespace pc
