// The speaker on a PulseAudio server at the low latency: a stream of its own kept well
// ahead of what is heard, the PC's sound as it is continued into it, and written again
// from each change at the change's place ahead of the play position (the server takes
// back what it holds and has not yet mixed). A held-up thread then delays a change but
// never breaks a tone, where a stream of one small block runs dry whenever the server's
// main thread, which relays every block at normal priority, is held up longer.
#pragma once

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hosts/keys/monotonic_clock.h"
#include "hosts/sdl/recent_peak.h"
#include "hosts/sdl/speaker_output.h"
#include "hosts/sdl/speaker_track.h"

namespace pc {

class PulseSpeakerOutput : public SpeakerOutput {
 public:
  // Connects to the default PulseAudio server; `error()` tells why when it could not,
  // or when the server is PipeWire's face of PulseAudio (SDL's own driver serves that).
  PulseSpeakerOutput(const MonotonicClock& clock, SpeakerOutputConfig config);
  ~PulseSpeakerOutput() override;
  PulseSpeakerOutput(const PulseSpeakerOutput&) = delete;
  PulseSpeakerOutput& operator=(const PulseSpeakerOutput&) = delete;

  bool is_open() const { return stream_ != nullptr; }
  const std::string& error() const { return error_; }

  void speaker_changed(std::uint64_t at_ns, SpeakerState state) override;
  void caught_up(std::uint64_t) override {}
  int sample_rate_hz() const override { return rate_hz; }
  std::uint64_t latency_ns() const override { return lag_ns_.load(std::memory_order_relaxed); }
  // Here: the changes that came too late for their place and sounded later.
  int resyncs() const override { return late_.load(std::memory_order_relaxed); }
  std::optional<std::string> take_report() override;
  std::vector<SoundSwitch> switches() const override;
  std::vector<SoundBlockAsked> blocks() const override { return {}; }

  static constexpr int rate_hz = 48000;

 private:
  static void on_context(pa_context* context, void* self);
  static void on_stream(pa_stream* stream, void* self);
  static void on_writable(pa_stream* stream, std::size_t bytes, void* self);
  bool connect();
  // The sample being heard now, by the server's timing; false before it has told.
  bool play_index(std::int64_t& index) const;
  // Writes the track's sound from sample `first` up to the end of what was written.
  void write_again(std::int64_t first);

  const MonotonicClock& clock_;
  std::string error_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;

  // Under the loop's lock.
  SpeakerTrack track_{rate_hz};
  std::int64_t written_ = 0;  // the samples written so far
  bool sounding_ = false;
  RecentPeak report_delay_ns_;
  std::vector<std::int16_t> samples_;

  std::atomic<std::uint64_t> lag_ns_;
  std::atomic<int> late_{0};
  std::uint64_t opened_ns_ = 0;
  std::atomic<bool> reported_{false};
  std::string priority_;  // of the loop's thread, set before `prioritized_`
  std::atomic<bool> prioritized_{false};

  mutable std::mutex log_mutex_;
  LatestLog<SoundSwitch> switches_;
};

}  // namespace pc
