// An SDL call that failed, as an exception carrying SDL's own reason.
#pragma once

#include <SDL2/SDL_error.h>

#include <stdexcept>
#include <string>

namespace pc {

inline std::runtime_error sdl_failure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace pc
