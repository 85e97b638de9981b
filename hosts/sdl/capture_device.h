// The default capture device opened with a callback, at the rate and format asked for
// or the rate the device gives.
#pragma once

#include <SDL2/SDL_audio.h>

#include <string>

#include "hosts/sdl/sdl_owned.h"

namespace pc {

struct CaptureRequest {
  int rate_hz = 0;
  SDL_AudioFormat format = AUDIO_U8;
  int block_frames = 0;
  SDL_AudioCallback callback = nullptr;
  void* userdata = nullptr;
};

struct CaptureDevice {
  SdlAudioDevice device;  // paused; not open when it could not be opened
  SDL_AudioSpec obtained{};
  std::string error;  // why it could not be opened
};

CaptureDevice open_capture_device(const CaptureRequest& request);

}  // namespace pc
