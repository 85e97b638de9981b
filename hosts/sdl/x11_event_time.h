// The X server's own time of a key or mouse-button event. SDL hands each raw X event
// over (as a window-manager event) just before the SDL event it makes of it.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>

namespace pc {

// The event's server time in milliseconds; none for an event of another kind or
// from another window system.
std::optional<std::uint32_t> x11_input_time(const SDL_SysWMmsg& message);

// Asks the X server for its time: a property of the window is changed, and the notice
// of it comes back with the server's time. So the server's clock is known on the
// machine clock before the first key, and again after a quiet while. Does nothing
// under another window system.
class X11TimeProbe {
 public:
  explicit X11TimeProbe(SDL_Window* window);
  void ask();
  // The server time of the answer, when the message is one; none otherwise.
  std::optional<std::uint32_t> answer(const SDL_SysWMmsg& message) const;

 private:
  void* display_ = nullptr;  // the X display, under X11
  unsigned long window_ = 0;
  unsigned long property_ = 0;
};

}  // namespace pc
