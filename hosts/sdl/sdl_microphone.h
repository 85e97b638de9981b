// The microphone: SDL audio capture as the sound card's signal source, 8-bit
// unsigned samples with 128 for silence.
#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "hosts/keys/monotonic_clock.h"
#include "hosts/sdl/audio_pacing.h"
#include "hosts/sdl/microphone_buffer.h"
#include "hosts/sdl/sdl_owned.h"

namespace pc {

class SdlMicrophone {
 public:
  // Opens the default capture device; `error()` tells why when it could not.
  SdlMicrophone(const MonotonicClock& clock, AudioPacing pacing);
  ~SdlMicrophone() { device_.close(); }
  SdlMicrophone(const SdlMicrophone&) = delete;
  SdlMicrophone& operator=(const SdlMicrophone&) = delete;

  bool is_open() const { return device_.is_open(); }
  const std::string& error() const { return error_; }

  std::uint8_t sample_at(std::uint64_t at_ns);

 private:
  static void callback(void* self, Uint8* stream, int length);
  void take(const Uint8* stream, int length);

  const MonotonicClock& clock_;
  AudioPacing pacing_;
  std::string error_;
  std::uint64_t block_ns_ = 0;
  mutable std::mutex mutex_;  // guards the buffer, shared with the capture callback
  std::optional<MicrophoneBuffer> buffer_;
  SdlAudioDevice device_;
};

}  // namespace pc
