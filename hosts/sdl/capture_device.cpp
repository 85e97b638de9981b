/*
 * Opens the default capture device for one channel, and on failure returns a device that is not
 * open together with SDL's error text.
 */
#include "hosts/sdl/capture_device.h"

#include <SDL2/SDL.h>

namespace pc {

CaptureDevice open_capture_device(const CaptureRequest& request) {
  SDL_AudioSpec wanted{};
  wanted.freq = request.rate_hz;
  wanted.format = request.format;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(request.block_frames);
  wanted.callback = request.callback;
  wanted.userdata = request.userdata;
  CaptureDevice opened;
  // Only the rate may come back changed; SDL converts the format and channel count itself, so the
  // callback receives what was asked for.
  opened.device =
      SdlAudioDevice(SDL_OpenAudioDevice(nullptr, 1, &wanted, &opened.obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE));
  if (!opened.device.is_open()) opened.error = SDL_GetError();
  return opened;
}

}  // namespace pc
