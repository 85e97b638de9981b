// SDL's resources held so that every path out, an exception included, gives them back.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

namespace pc {

// Destroys an SDL object with the function SDL gives for it.
template <auto destroy>
struct SdlDestroyer {
  template <typename T>
  void operator()(T* object) const {
    destroy(object);
  }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDestroyer<SDL_DestroyWindow>>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDestroyer<SDL_DestroyRenderer>>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDestroyer<SDL_DestroyTexture>>;
using SdlJoystickPtr = std::unique_ptr<SDL_Joystick, SdlDestroyer<SDL_JoystickClose>>;

// SDL's subsystems, started for as long as this lives. SDL counts the users of each
// subsystem, so a second host in the process does not shut down the first one's; the
// last user to go shuts SDL down whole.
class SdlSubsystems {
 public:
  // Throws std::runtime_error with SDL's reason when a subsystem cannot start.
  explicit SdlSubsystems(Uint32 flags);
  ~SdlSubsystems();
  SdlSubsystems(const SdlSubsystems&) = delete;
  SdlSubsystems& operator=(const SdlSubsystems&) = delete;

 private:
  Uint32 flags_;
};

// An open audio device; closing it waits for a running callback to return, so the
// holder must close it before what the callback uses goes away.
class SdlAudioDevice {
 public:
  SdlAudioDevice() = default;
  explicit SdlAudioDevice(SDL_AudioDeviceID id) : id_(id) {}
  ~SdlAudioDevice() { close(); }
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  SdlAudioDevice(SdlAudioDevice&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  SdlAudioDevice& operator=(SdlAudioDevice&& other) noexcept {
    if (this != &other) {
      close();
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }

  bool is_open() const { return id_ != 0; }
  SDL_AudioDeviceID id() const { return id_; }
  // Its callback runs from now on.
  void start() { SDL_PauseAudioDevice(id_, 0); }
  void close() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    id_ = 0;
  }

 private:
  SDL_AudioDeviceID id_ = 0;
};

}  // namespace pc
