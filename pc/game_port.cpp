/*
 * Answers a read of the port by asking the supplied callback at that moment, so no key state is
 * stored here.
 */
#include "pc/game_port.h"

#include <utility>

#include "pc/ports.h"

namespace pc {

GamePort::GamePort(std::function<bool()> hand_key_down) : hand_key_down_(std::move(hand_key_down)) {}

std::uint8_t GamePort::read(std::uint16_t) {
  return hand_key_down_() ? static_cast<std::uint8_t>(0xFF & ~game_port_button_1) : std::uint8_t{0xFF};
}

void GamePort::write(std::uint16_t, std::uint8_t) {}

}  // namespace pc
