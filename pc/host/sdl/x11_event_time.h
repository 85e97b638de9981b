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

}  // namespace pc
