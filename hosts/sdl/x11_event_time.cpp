/*
 * Reads server times out of raw X events, both for real input and for a probe that provokes an
 * event of its own. The probe works in two halves: ask sends a property change and returns, and
 * answer later recognises the notice among the messages the caller passes in. Without X11 support
 * compiled in, both readers return nothing.
 */
#include "hosts/sdl/x11_event_time.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace pc {

std::optional<std::uint32_t> x11_input_time(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // The message holds a union, so its X11 member may be read only after this test.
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

X11TimeProbe::X11TimeProbe(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version from the struct, so it must be filled in before the call.
  SDL_VERSION(&info.version);
  // Returning here leaves display_ null, which turns ask and answer into no-ops.
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  property_ = XInternAtom(info.info.x11.display, "_FISTLAB_TIME_PROBE", False);
#else
  (void)window;
#endif
}

void X11TimeProbe::ask() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ == nullptr) return;
  auto* display = static_cast<Display*>(display_);
  const unsigned char nothing = 0;
  XChangeProperty(display, window_, property_, XA_INTEGER, 8, PropModeReplace, &nothing, 1);
  // Xlib buffers requests; without the flush this one could sit unsent.
  XFlush(display);
#endif
}

std::optional<std::uint32_t> X11TimeProbe::answer(const SDL_SysWMmsg& message) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ == nullptr || message.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& event = message.msg.x11.event;
  if (event.type != PropertyNotify || event.xproperty.atom != property_ || event.xproperty.window != window_) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(event.xproperty.time);
#else
  (void)message;
  return std::nullopt;
#endif
}

}  // namespace pc
