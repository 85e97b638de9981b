#include "hosts/sdl/sdl_speaker_output.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "hosts/sdl/audio_frames.h"

namespace pc {
namespace {

constexpr std::size_t kept_switches = 100'000;

}  // namespace

SdlSpeakerOutput::SdlSpeakerOutput(const MonotonicClock& clock, SpeakerOutputConfig config, AudioPacing pacing)
    : clock_(clock), config_(config), pacing_(pacing) {
  SDL_AudioSpec wanted{};
  wanted.freq = config.sample_rate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(config.block_frames);
  wanted.callback = &SdlSpeakerOutput::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SdlAudioDevice(SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &obtained,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE));
  if (!device_.is_open()) {
    error_ = SDL_GetError();
    return;
  }
  sample_rate_hz_ = obtained.freq;
  channels_ = std::max<int>(1, obtained.channels);
  block_clock_ = SoundBlockClock(sample_rate_hz_, obtained.samples, pacing_);
  synth_ = SpeakerSynth(sample_rate_hz_);
  SDL_PauseAudioDevice(device_.id(), 0);
}

void SdlSpeakerOutput::speaker_changed(std::uint64_t at_ns, SpeakerState state) {
  std::lock_guard lock(mutex_);
  synth_.add_change(at_ns, state);
}

std::uint64_t SdlSpeakerOutput::latency_ns() const {
  std::lock_guard lock(mutex_);
  return block_clock_.latency_ns();
}

std::vector<SoundSwitch> SdlSpeakerOutput::switches() const {
  std::lock_guard lock(mutex_);
  return switches_;
}

int SdlSpeakerOutput::resyncs() const {
  std::lock_guard lock(mutex_);
  return block_clock_.moves();
}

void SdlSpeakerOutput::callback(void* self, Uint8* stream, int length) {
  static_cast<SdlSpeakerOutput*>(self)->fill(stream, length);
}

// A file-backed device is held until the program has reported every change of its
// block, however long the program's thread is held up, so that no change comes after
// its sound was written; only closing the device lets it go.
void SdlSpeakerOutput::wait_for_program(std::uint64_t block_end_ns) const {
  hold_callback([&] {
    return caught_up_ns_.load(std::memory_order_acquire) >= block_end_ns || closing_.load(std::memory_order_acquire);
  });
}

void SdlSpeakerOutput::fill(Uint8* stream, int length) {
  const auto frames = static_cast<std::size_t>(length) / (sizeof(std::int16_t) * static_cast<std::size_t>(channels_));
  SoundBlockClock::Block block;
  {
    std::lock_guard lock(mutex_);
    block = block_clock_.next(clock_.now_ns(), frames);
  }
  if (pacing_ == AudioPacing::HeldToProgram) wait_for_program(block.start_ns + frames_ns(frames, sample_rate_hz_));

  std::lock_guard lock(mutex_);
  mono_.resize(frames);
  synth_.render(mono_, block.start_ns, block.frame_ns);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels_; ++c) *out++ = mono_[i];
  }
  std::vector<std::uint64_t> switched = synth_.take_switches();
  if (config_.switch_log == SoundSwitchLog::Off) return;
  if (switches_.size() > kept_switches) switches_.erase(switches_.begin(), switches_.end() - kept_switches / 2);
  const std::uint64_t handed_over_ns = clock_.now_ns();
  for (std::uint64_t at_ns : switched) switches_.push_back({at_ns, handed_over_ns});
}

}  // namespace pc
