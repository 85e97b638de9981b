// A keyed tone heard through the microphone as the hand key: a capture device of its
// own, in floating point, through the live tone key (its pitch given or found, its
// delay taken off). Each change is dated at the machine time its sample was heard:
// the capture's sample clock mapped onto the machine clock by the quickest delivery
// seen. The pitch, once known, is said on the terminal; so is a microphone in which no
// keyed tone rises for the first seconds, with what it hears, and the window's title
// shows it.
#pragma once

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/keys/key_source.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/keys/user_notices.h"
#include "hosts/sdl/audio_pacing.h"
#include "hosts/sdl/sdl_owned.h"
#include "hosts/sdl/source_clock.h"
#include "tone/audio_key.h"

namespace pc {

class AudioKeySource final : public KeySource {
 public:
  // Opens the default capture device; `error()` tells why when it could not.
  // `notices`: where what the key finds is said.
  AudioKeySource(HandKeyTimeline& timeline, const MonotonicClock& clock, std::optional<double> tone_hz,
                 AudioPacing pacing, UserNotices& notices);

  bool is_open() const { return device_.is_open(); }
  const std::string& error() const { return error_; }
  // Samples taken so far, every change in them reported to the timeline.
  std::uint64_t samples_heard() const { return samples_heard_.load(std::memory_order_acquire); }

 private:
  static void callback(void* self, Uint8* stream, int length);
  void take(std::span<const float> samples);

  const MonotonicClock& clock_;
  std::optional<double> tone_hz_;
  AudioPacing pacing_;
  UserNotices& notices_;
  std::string error_;
  int sample_rate_hz_ = 0;
  std::uint64_t block_ns_ = 0;
  // Touched by the capture callback only, once the device runs.
  std::optional<tone::AudioKey> key_;
  std::vector<tone::KeyEdge> edges_;
  std::uint64_t heard_ = 0;                      // samples so far
  std::atomic<std::uint64_t> samples_heard_{0};  // heard_, once reported
  SourceClock sample_clock_{1};                  // the samples heard, on the machine clock
  bool pitch_said_ = false;
  bool no_tone_said_ = false;
  SdlAudioDevice device_;  // closed first, while what its callback uses is still there
};

}  // namespace pc
