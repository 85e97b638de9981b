#include "recorder/key_sampler.h"

#include "console/port_map.h"

namespace recorder {

KeySampler::~KeySampler() {
  if (armed_) disarmKeyEvents();
}

void KeySampler::armKeyEvents() {
  pending_ = false;
  armed_ = true;
  // The hook runs inside the timer interrupt, in the middle of whatever console call
  // is under way; it reads the port through the restore ports, which never raise a break.
  console_.on_timer_tick([this] {
    if ((console_.restore().port_in(console::port::game_port) & console::game_port_button_1) == 0) pending_ = true;
  });
}

void KeySampler::disarmKeyEvents() {
  // The clean-up calls this while a break is pending.
  console_.restore().remove_timer_tick();
  armed_ = false;
  pending_ = false;
}

bool KeySampler::takeKeyEvent() {
  const bool pending = pending_;
  pending_ = false;
  return pending;
}

}  // namespace recorder
