#include "recorder/key_sampler.h"

#include "pc/ports.h"

namespace recorder {

KeySampler::~KeySampler() {
  // The console refuses every call once a break is pending: take the hook off the
  // machine directly.
  if (armed_) console_.machine().set_timer_tick_handler({});
}

void KeySampler::armKeyEvents() {
  pending_ = false;
  armed_ = true;
  // The hook runs inside the timer interrupt, in the middle of whatever console call
  // is under way; it reads the port on the machine so that it never raises a break.
  console_.on_timer_tick([this] {
    if ((console_.machine().port_in(pc::port::game_port) & pc::game_port_button_1) == 0) pending_ = true;
  });
}

void KeySampler::disarmKeyEvents() {
  console_.on_timer_tick({});
  armed_ = false;
  pending_ = false;
}

bool KeySampler::takeKeyEvent() {
  const bool pending = pending_;
  pending_ = false;
  return pending;
}

}  // namespace recorder
