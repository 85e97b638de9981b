// Button 1 of the first joystick or gamepad as the hand key, as on the game port. A
// joystick plugged in later is taken when none is open; one pulled out lets go.
#pragma once

#include "hosts/sdl/sdl_event_key_source.h"
#include "hosts/sdl/sdl_owned.h"

namespace pc {

class JoystickKeySource final : public SdlEventKeySource {
 public:
  explicit JoystickKeySource(HandKeyTimeline& timeline);
  void handle(const SDL_Event& event, std::uint64_t at_ns) override;

 private:
  bool is_ours(SDL_JoystickID which) const;

  SdlJoystickPtr joystick_;
};

}  // namespace pc
