/*
 * Picks the timestamp out of a raw X key or button event, checking the subsystem tag before
 * touching the X11 part of the message; without X11 support in SDL the answer is none.
 */
#include "pc/host/sdl/x11_event_time.h"

#include <SDL2/SDL_syswm.h>

namespace pc {

std::optional<std::uint32_t> x11_input_time(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& event = message.msg.x11.event;
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return static_cast<std::uint32_t>(event.xkey.time);
    case ButtonPress:
    case ButtonRelease:
      return static_cast<std::uint32_t>(event.xbutton.time);
    default:
      return std::nullopt;
  }
#else
  (void)message;
  return std::nullopt;
#endif
}

}  // namespace pc
