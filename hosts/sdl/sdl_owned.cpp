#include "hosts/sdl/sdl_owned.h"

#include "hosts/sdl/sdl_failure.h"

namespace pc {

SdlSubsystems::SdlSubsystems(Uint32 flags) : flags_(flags) {
  if (SDL_InitSubSystem(flags) != 0) {
    // SDL has given back what it started of these; the rest may be the last users'.
    const auto failure = sdl_failure("cannot start SDL");
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    throw failure;
  }
}

SdlSubsystems::~SdlSubsystems() {
  SDL_QuitSubSystem(flags_);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace pc
