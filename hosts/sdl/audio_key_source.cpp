/*
 * Listens to the default capture device and turns its blocks into changes of the hand key. The
 * constructor opens the device, sets up the clock and the tone key for the rate obtained, and only
 * then starts it. From there SDL's callback hands each block to take(), which dates the block,
 * reports its edges and then publishes the sample count.
 */
#include "hosts/sdl/audio_key_source.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "hosts/sdl/audio_frames.h"
#include "hosts/sdl/capture_device.h"

namespace pc {
namespace {

// Enough for a tone of up to 1500 Hz and more; a device may give another rate.
constexpr int capture_rate_hz = 16000;
constexpr int capture_block_frames = 128;

}  // namespace

AudioKeySource::AudioKeySource(HandKeyTimeline& timeline, const MonotonicClock& clock, std::optional<double> tone_hz,
                               AudioPacing pacing, UserNotices& notices)
    : KeySource(timeline), clock_(clock), tone_hz_(tone_hz), pacing_(pacing), notices_(notices) {
  CaptureDevice opened =
      open_capture_device({capture_rate_hz, AUDIO_F32SYS, capture_block_frames, &AudioKeySource::callback, this});
  if (!opened.device.is_open()) {
    error_ = opened.error;
    return;
  }
  sample_rate_hz_ = opened.obtained.freq;
  // A block of 128 frames at 16000 Hz lasts 8,000,000 ns; the rate obtained is used because the
  // device may not give the one asked for.
  block_ns_ = frames_ns(opened.obtained.samples, sample_rate_hz_);
  sample_clock_ = SourceClock(1e9 / sample_rate_hz_);
  key_.emplace(sample_rate_hz_, tone_hz_);
  device_ = std::move(opened.device);
  // Started last, since take() uses key_ without checking that it holds a value.
  device_.start();
}

void AudioKeySource::callback(void* self, Uint8* stream, int length) {
  static_cast<AudioKeySource*>(self)->take(
      std::span(reinterpret_cast<const float*>(stream), static_cast<std::size_t>(length) / sizeof(float)));
}

void AudioKeySource::take(std::span<const float> samples) {
  heard_ += samples.size();
  if (pacing_ == AudioPacing::HeldToProgram) hold_capture(clock_, sample_clock_, heard_, block_ns_);
  sample_clock_.delivered(heard_, clock_.now_ns());

  edges_.clear();
  key_->push(samples, edges_);
  for (const tone::KeyEdge& edge : edges_) {
    // Edge times count from the first sample, so its place on the machine clock is added; the
    // floor of zero matters because converting a negative double to an unsigned integer is
    // undefined.
    const double at_ns = std::max(0.0, sample_clock_.placed_ns(0) + edge.at_seconds * 1e9);
    report(edge.state, static_cast<std::uint64_t>(at_ns));
  }
  // Released only after the edges are reported, so a thread that acquires this count also sees the
  // changes that belong to it.
  samples_heard_.store(heard_, std::memory_order_release);
  // Said once the filter is fitted, with the delay it has.
  if (!pitch_said_ && key_->dot_seconds()) {
    pitch_said_ = true;
    notices_.post({key_->report()});
  }
  if (!no_tone_said_ && key_->tone_overdue()) {
    no_tone_said_ = true;
    notices_.post({key_->report(), "no keyed tone heard"});
  }
}

}  // namespace pc
