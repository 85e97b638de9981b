#include "hosts/sdl/audio_key_source.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace pc {
namespace {

// Enough for a tone of up to 1500 Hz and more; a device may give another rate.
constexpr int capture_rate_hz = 16000;
constexpr int capture_block_frames = 128;

}  // namespace

AudioKeySource::AudioKeySource(HandKeyTimeline& timeline, const MonotonicClock& clock, std::optional<double> tone_hz,
                               AudioPacing pacing)
    : KeySource(timeline), clock_(clock), tone_hz_(tone_hz), pacing_(pacing) {
  SDL_AudioSpec wanted{};
  wanted.freq = capture_rate_hz;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = capture_block_frames;
  wanted.callback = &AudioKeySource::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SdlAudioDevice(SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE));
  if (!device_.is_open()) {
    error_ = SDL_GetError();
    return;
  }
  sample_rate_hz_ = obtained.freq;
  key_.emplace(sample_rate_hz_, tone_hz_);
  SDL_PauseAudioDevice(device_.id(), 0);
}

void AudioKeySource::callback(void* self, Uint8* stream, int length) {
  static_cast<AudioKeySource*>(self)->take(
      std::span(reinterpret_cast<const float*>(stream), static_cast<std::size_t>(length) / sizeof(float)));
}

void AudioKeySource::take(std::span<const float> samples) {
  heard_ += samples.size();
  // A file-backed capture delivers at once; it is held to a microphone's pace.
  if (pacing_ == AudioPacing::HeldToProgram) {
    const auto due_ns = static_cast<std::uint64_t>(first_sample_ns_.value_or(static_cast<double>(clock_.now_ns())) +
                                                   static_cast<double>(heard_) * 1e9 / sample_rate_hz_);
    while (clock_.now_ns() < due_ns) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double first_ns = static_cast<double>(clock_.now_ns()) - static_cast<double>(heard_) * 1e9 / sample_rate_hz_;
  first_sample_ns_ = std::min(first_sample_ns_.value_or(first_ns), first_ns);

  edges_.clear();
  key_->push(samples, edges_);
  for (const tone::KeyEdge& edge : edges_) {
    const double at_ns = std::max(0.0, *first_sample_ns_ + edge.at_seconds * 1e9);
    report(edge.state == tone::KeyState::Down ? KeyState::Down : KeyState::Up, static_cast<std::uint64_t>(at_ns));
  }
  samples_heard_.store(heard_, std::memory_order_release);
  if (!pitch_said_ && key_->pitch()) {
    pitch_said_ = true;
    std::fprintf(stderr, "fistlab: %s\n", key_->report().c_str());
  }
}

}  // namespace pc
