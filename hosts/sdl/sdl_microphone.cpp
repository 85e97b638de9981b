#include "hosts/sdl/sdl_microphone.h"

#include <SDL2/SDL.h>

#include <span>

#include "hosts/sdl/audio_frames.h"
#include "hosts/sdl/capture_device.h"

namespace pc {
namespace {

constexpr int capture_rate_hz = 48000;
constexpr int capture_block_frames = 256;
constexpr std::size_t history_samples = capture_rate_hz;  // one second

}  // namespace

SdlMicrophone::SdlMicrophone(const MonotonicClock& clock, AudioPacing pacing) : clock_(clock), pacing_(pacing) {
  // The callback has not run before the device is started, so the buffer can be set up here.
  CaptureDevice opened =
      open_capture_device({capture_rate_hz, AUDIO_U8, capture_block_frames, &SdlMicrophone::callback, this});
  if (!opened.device.is_open()) {
    error_ = opened.error;
    return;
  }
  block_ns_ = frames_ns(opened.obtained.samples, opened.obtained.freq);
  // A read looks two blocks into the past, where the samples have surely arrived.
  buffer_.emplace(opened.obtained.freq, history_samples, 2 * block_ns_);
  device_ = std::move(opened.device);
  device_.start();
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
  if (pacing_ == AudioPacing::HeldToProgram) {
    // Only this thread changes the buffer, so its clock can be read without the lock.
    hold_capture(clock_, buffer_->sample_clock(), buffer_->count() + samples.size(), block_ns_);
  }
  std::lock_guard lock(mutex_);
  buffer_->append(samples, clock_.now_ns());
}

}  // namespace pc
