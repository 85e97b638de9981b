/*
 * Keeps the last byte written and then calls the owner's callback, in that order so that
 * sounding() already gives the new state inside it.
 */
#include "pc/speaker_gate.h"

#include <utility>

#include "pc/ports.h"

namespace pc {

SpeakerGate::SpeakerGate(std::function<void()> changed) : changed_(std::move(changed)) {}

std::uint8_t SpeakerGate::read(std::uint16_t) { return value_; }

void SpeakerGate::write(std::uint16_t, std::uint8_t value) {
  value_ = value;
  changed_();
}

bool SpeakerGate::sounding() const {
  constexpr std::uint8_t both = speaker_gate_timer_2 | speaker_gate_data;
  return (value_ & both) == both;
}

}  // namespace pc
