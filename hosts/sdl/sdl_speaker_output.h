// The speaker on the sound output: the audio callback renders the timestamped
// speaker changes a little behind machine time, as little as the device and the
// program allow (see SoundBlockClock), so that clicks of one tick and tones of any
// length come out with their true length. The callback's thread asks for real-time
// priority, so that small blocks are fed in time on a busy machine.
#pragma once

#include <SDL2/SDL_audio.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/keys/monotonic_clock.h"
#include "hosts/sdl/audio_pacing.h"
#include "hosts/sdl/sdl_owned.h"
#include "hosts/sdl/sound_block_clock.h"
#include "hosts/sdl/speaker_change_queue.h"
#include "hosts/sdl/speaker_output.h"
#include "hosts/sdl/speaker_synth.h"
#include "pc/host.h"

namespace pc {

// The block the device is asked for through SDL's audio driver `driver`: for a low
// latency 64 frames (1.3 ms at 48 kHz) on PipeWire, whose graph then runs at that
// quantum, else 128 (2.7 ms); 512 (10.7 ms) where a small block runs dry.
int block_frames_for(AudioLatency latency, std::string_view driver);

class SdlSpeakerOutput : public SpeakerOutput {
 public:
  // Opens the default output device; `error()` tells why when it could not.
  SdlSpeakerOutput(const MonotonicClock& clock, SpeakerOutputConfig config, AudioPacing pacing);
  ~SdlSpeakerOutput() override {
    closing_.store(true, std::memory_order_release);
    device_.close();
  }
  SdlSpeakerOutput(const SdlSpeakerOutput&) = delete;
  SdlSpeakerOutput& operator=(const SdlSpeakerOutput&) = delete;

  bool is_open() const { return device_.is_open(); }
  const std::string& error() const { return error_; }

  void speaker_changed(std::uint64_t at_ns, SpeakerState state) override;
  void caught_up(std::uint64_t at_ns) override { caught_up_ns_.store(at_ns, std::memory_order_release); }

  int sample_rate_hz() const override { return sample_rate_hz_; }
  std::uint64_t latency_ns() const override;
  // Here: the times a block did not follow on from the one before (see SoundBlockClock).
  int resyncs() const override;
  // The line says the block and the priority of the callback's thread too.
  std::optional<std::string> take_report() override;
  std::vector<SoundSwitch> switches() const override;
  std::vector<SoundBlockAsked> blocks() const override;

 private:
  static void callback(void* self, Uint8* stream, int length);
  void fill(Uint8* stream, int length);
  void wait_for_program(std::uint64_t block_end_ns) const;
  // Takes the changes handed over so far into the synthesizer.
  void take_changes();
  // On the callback's first run: real-time priority where the system allows it.
  void take_priority();

  const MonotonicClock& clock_;
  SpeakerOutputConfig config_;
  AudioPacing pacing_;
  std::string error_;
  int sample_rate_hz_ = 0;
  int channels_ = 1;
  int block_frames_ = 0;
  std::atomic<std::uint64_t> first_callback_ns_{0};
  std::vector<pid_t> device_threads_;  // started by the sound library as the device opened
  std::string priority_;               // set by the first callback, before first_callback_ns_
  std::atomic<bool> reported_{false};  // the line was taken
  std::atomic<std::uint64_t> caught_up_ns_{0};
  std::atomic<bool> closing_{false};  // a held callback lets go
  std::atomic<std::uint64_t> latency_ns_{0};
  std::atomic<int> moves_{0};
  SpeakerChangeQueue changes_;

  // The callback's own.
  SoundBlockClock block_clock_{48000, 128, AudioPacing::Device};
  SpeakerSynth synth_{48000};
  std::vector<std::int16_t> mono_;

  mutable std::mutex log_mutex_;  // the logs, written by the callback when they are kept
  LatestLog<SoundSwitch> switches_;
  LatestLog<SoundBlockAsked> blocks_;
  SdlAudioDevice device_;
};

}  // namespace pc
