/*
 * Keeps at most one joystick open and reports its button 0 as the key, passing over events from
 * any other.
 */
#include "hosts/sdl/joystick_key_source.h"

namespace pc {

JoystickKeySource::JoystickKeySource(HandKeyTimeline& timeline) : SdlEventKeySource(timeline) {
  if (SDL_NumJoysticks() > 0) joystick_.reset(SDL_JoystickOpen(0));
}

bool JoystickKeySource::is_ours(SDL_JoystickID which) const {
  return joystick_ != nullptr && which == SDL_JoystickInstanceID(joystick_.get());
}

void JoystickKeySource::handle(const SDL_Event& event, std::uint64_t at_ns) {
  switch (event.type) {
    case SDL_JOYDEVICEADDED:
      // In this event `which` is a device index, as SDL_JoystickOpen() takes it; in the removal
      // and button events it is an instance id, which is_ours() compares.
      if (joystick_ == nullptr) joystick_.reset(SDL_JoystickOpen(event.jdevice.which));
      break;
    case SDL_JOYDEVICEREMOVED:
      if (is_ours(event.jdevice.which)) {
        joystick_.reset();
        // Without this, a joystick unplugged with its button held could leave the key down.
        report(KeyState::Up, at_ns);
      }
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (is_ours(event.jbutton.which) && event.jbutton.button == 0) {
        report(event.type == SDL_JOYBUTTONDOWN ? KeyState::Down : KeyState::Up, at_ns);
      }
      break;
    default:
      break;
  }
}

}  // namespace pc
