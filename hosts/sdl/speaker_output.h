// The speaker on a sound output, as the window's host drives it: the PC's timestamped
// speaker changes in, sound out a little behind machine time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/audio_pacing.h"
#include "pc/host.h"

namespace pc {

struct SpeakerOutputConfig {
  int sample_rate_hz = 48000;
  // Safe by default: on a machine with more work than cores, 128-frame blocks were
  // not fed in time and the tones had gaps.
  AudioLatency latency = AudioLatency::Safe;
  SoundSwitchLog switch_log = SoundSwitchLog::Off;
};

// The sound switching on or off, and when its sound was handed to the server.
struct SoundSwitch {
  std::uint64_t at_ns = 0;
  std::uint64_t handed_over_ns = 0;
};

// A block the device asked for: when, how many frames, and where it lies.
struct SoundBlockAsked {
  std::uint64_t asked_ns = 0;
  std::uint32_t frames = 0;
  std::uint64_t start_ns = 0;
  std::uint64_t latency_ns = 0;
  bool moved = false;
  // The parts of the latency beyond the block (see SoundBlockClock).
  std::uint64_t asked_ahead_ns = 0;
  std::uint64_t report_delay_ns = 0;
};

// A benchmark's log of a sound thread: the latest `kept` entries and up to as many again.
// Reserved whole when kept, so that adding to it never copies it in the sound thread (its
// pages are touched only as it fills); nothing is added to a log that is off.
template <typename Entry>
class LatestLog {
 public:
  LatestLog(SoundSwitchLog log, std::size_t kept) : on_(log == SoundSwitchLog::Kept), kept_(kept) {
    if (on_) entries_.reserve(kept_ + 1);
  }
  bool on() const { return on_; }
  void add(const Entry& entry) {
    if (!on_) return;
    if (entries_.size() > kept_) entries_.erase(entries_.begin(), entries_.end() - static_cast<long>(kept_ / 2));
    entries_.push_back(entry);
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  bool on_;
  std::size_t kept_;
  std::vector<Entry> entries_;
};

// How many switches of the sound a kept log holds at least: some 40 minutes of keying.
inline constexpr std::size_t kept_sound_switches = 100'000;

class SpeakerOutput {
 public:
  virtual ~SpeakerOutput() = default;

  virtual void speaker_changed(std::uint64_t at_ns, SpeakerState state) = 0;
  // Every change up to this machine time has been handed over.
  virtual void caught_up(std::uint64_t at_ns) = 0;
  virtual int sample_rate_hz() const = 0;
  // How far the sound lags machine time, before the server's own delay.
  virtual std::uint64_t latency_ns() const = 0;
  // The times the sound could not go on as it was (the device ran dry, or a change
  // came too late for its place).
  virtual int resyncs() const = 0;
  // Once the sound has run for a moment: one line saying the latency it runs at; then none.
  virtual std::optional<std::string> take_report() = 0;
  // Every switch of the sound so far (the latest ones, when there were very many);
  // empty unless the configuration keeps the log.
  virtual std::vector<SoundSwitch> switches() const = 0;
  // The blocks a device asked for so far, where it asks for blocks; empty unless the
  // configuration keeps the log.
  virtual std::vector<SoundBlockAsked> blocks() const = 0;
};

}  // namespace pc
