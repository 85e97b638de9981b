#include "hosts/sdl/sdl_microphone.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <span>
#include <thread>

#include "hosts/sdl/audio_frames.h"

namespace pc {
namespace {

constexpr int capture_rate_hz = 48000;
constexpr int capture_block_frames = 256;
constexpr std::size_t history_samples = capture_rate_hz;  // one second

}  // namespace

SdlMicrophone::SdlMicrophone(const MonotonicClock& clock, AudioPacing pacing) : clock_(clock), pacing_(pacing) {
  SDL_AudioSpec wanted{};
  wanted.freq = capture_rate_hz;
  wanted.format = AUDIO_U8;
  wanted.channels = 1;
  wanted.samples = capture_block_frames;
  wanted.callback = &SdlMicrophone::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The callback has not run before the device is unpaused, so the buffer can be set up here.
  device_ = SdlAudioDevice(SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE));
  if (!device_.is_open()) {
    error_ = SDL_GetError();
    return;
  }
  block_ns_ = frames_ns(obtained.samples, obtained.freq);
  // A read looks two blocks into the past, where the samples have surely arrived.
  buffer_.emplace(obtained.freq, history_samples, 2 * block_ns_);
  SDL_PauseAudioDevice(device_.id(), 0);
}

std::uint8_t SdlMicrophone::sample_at(std::uint64_t at_ns) {
  std::lock_guard lock(mutex_);
  return buffer_ ? buffer_->sample_at(at_ns) : 128;
}

void SdlMicrophone::callback(void* self, Uint8* stream, int length) {
  static_cast<SdlMicrophone*>(self)->take(stream, length);
}

void SdlMicrophone::take(const Uint8* stream, int length) {
  const auto samples = std::span<const std::uint8_t>(stream, static_cast<std::size_t>(length));
  if (pacing_ == AudioPacing::HeldToProgram) hold_to_real_time(samples.size());
  std::lock_guard lock(mutex_);
  buffer_->append(samples, clock_.now_ns());
}

// A file-backed capture delivers at once; it is held to real time, so that each
// sample arrives when a microphone would have delivered it.
void SdlMicrophone::hold_to_real_time(std::size_t samples) const {
  std::uint64_t due_ns = 0;
  {
    std::lock_guard lock(mutex_);
    due_ns = buffer_->due_ns(buffer_->count() + samples);
  }
  const std::uint64_t give_up_ns = clock_.now_ns() + 2 * block_ns_;
  while (clock_.now_ns() < due_ns && clock_.now_ns() < give_up_ns) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace pc
