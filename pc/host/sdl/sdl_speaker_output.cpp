#include "pc/host/sdl/sdl_speaker_output.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "pc/host/sdl/audio_frames.h"

namespace pc {
namespace {

// The callback waits for the program to report every change of the block it renders;
// a program that stops reporting (busy elsewhere, or stalled by the system) is waited
// for this long past the block's end, and then the block is rendered as far as known.
constexpr std::uint64_t longest_wait_ns = 30'000'000;
// Room for the scheduling of the callback, so that it rarely has to wait.
constexpr std::uint64_t settle_ns = 1'000'000;
constexpr auto wait_step = std::chrono::microseconds(200);
constexpr std::size_t kept_switches = 100'000;

}  // namespace

SdlSpeakerOutput::SdlSpeakerOutput(const MonotonicClock& clock, SpeakerOutputConfig config)
    : clock_(clock), config_(config) {
  SDL_AudioSpec wanted{};
  wanted.freq = config.sample_rate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(config.block_frames);
  wanted.callback = &SdlSpeakerOutput::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &obtained,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    error_ = SDL_GetError();
    return;
  }
  sample_rate_hz_ = obtained.freq;
  channels_ = std::max<int>(1, obtained.channels);
  latency_ns_ = frames_ns(obtained.samples, sample_rate_hz_) + settle_ns;
  synth_ = SpeakerSynth(sample_rate_hz_);
  SDL_PauseAudioDevice(device_, 0);
}

SdlSpeakerOutput::~SdlSpeakerOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlSpeakerOutput::speaker_changed(std::uint64_t at_ns, SpeakerState state) {
  std::lock_guard lock(mutex_);
  synth_.add_change(at_ns, state);
}

std::vector<SoundSwitch> SdlSpeakerOutput::switches() const {
  std::lock_guard lock(mutex_);
  return switches_;
}

int SdlSpeakerOutput::resyncs() const {
  std::lock_guard lock(mutex_);
  return resyncs_;
}

void SdlSpeakerOutput::callback(void* self, Uint8* stream, int length) {
  static_cast<SdlSpeakerOutput*>(self)->fill(stream, length);
}

void SdlSpeakerOutput::fill(Uint8* stream, int length) {
  const auto frames = static_cast<std::size_t>(length) / (sizeof(std::int16_t) * static_cast<std::size_t>(channels_));
  std::uint64_t block_start_ns = 0;
  {
    std::lock_guard lock(mutex_);
    if (!started_) {
      started_ = true;
      const std::uint64_t now = clock_.now_ns();
      first_sample_ns_ = now > latency_ns_ ? now - latency_ns_ : 0;
    }
    block_start_ns = first_sample_ns_ + frames_ns(rendered_frames_, sample_rate_hz_);
  }
  // Wait until every change of this block has been made. A real device asks at its
  // own pace and hardly waits; a file-backed one asks at once and is held to the program.
  const std::uint64_t block_end_ns = block_start_ns + frames_ns(frames, sample_rate_hz_);
  while (caught_up_ns_.load(std::memory_order_acquire) < block_end_ns &&
         clock_.now_ns() < block_end_ns + longest_wait_ns) {
    std::this_thread::sleep_for(wait_step);
  }

  std::lock_guard lock(mutex_);
  const std::uint64_t now = clock_.now_ns();
  if (config_.resync_after_ns != 0 && now > block_start_ns + latency_ns_ + config_.resync_after_ns) {
    const std::uint64_t caught_up_ns = now - latency_ns_;
    synth_.skip_to(caught_up_ns);
    first_sample_ns_ += caught_up_ns - block_start_ns;
    block_start_ns = caught_up_ns;
    ++resyncs_;
  }
  mono_.resize(frames);
  synth_.render(mono_, block_start_ns);
  rendered_frames_ += frames;
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels_; ++c) *out++ = mono_[i];
  }
  if (switches_.size() > kept_switches) switches_.erase(switches_.begin(), switches_.end() - kept_switches / 2);
  const std::uint64_t handed_over_ns = clock_.now_ns();
  for (std::uint64_t at_ns : synth_.take_switches()) switches_.push_back({at_ns, handed_over_ns});
}

}  // namespace pc
