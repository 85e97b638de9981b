#include "hosts/sdl/sound_block_clock.h"

#include <algorithm>
#include <cmath>

namespace pc {
namespace {

// Room for the scheduling of the callback, so that the changes of a block have been
// reported when it is rendered.
constexpr double settle_ns = 1'000'000;
// How much earlier than in step a device may ask and still be followed on: the
// callbacks of a sound server come a few milliseconds early or late.
constexpr double jitter_ns = 2'000'000;
// A sound server that asks for ever more ahead is not followed beyond this.
constexpr double longest_latency_ns = 100'000'000;
// The lag is followed as its average over about this many blocks, so one early or
// late callback does not change the pace; a lag off by 1 ms changes the pace by
// 0.1 %, at most by 0.2 %.
constexpr double lag_average_blocks = 16;
constexpr double pace_per_lag_ns = 1e-9;
constexpr double largest_pace_change = 0.002;

}  // namespace

SoundBlockClock::SoundBlockClock(int sample_rate_hz, std::size_t block_frames, AudioPacing pacing)
    : nominal_frame_ns_(1e9 / sample_rate_hz),
      pacing_(pacing),
      latency_ns_(static_cast<double>(block_frames) * nominal_frame_ns_ + settle_ns + jitter_ns) {}

SoundBlockClock::Block SoundBlockClock::next(std::uint64_t now_ns, std::size_t frames) {
  const double now = static_cast<double>(now_ns);
  const double block_ns = static_cast<double>(frames) * nominal_frame_ns_;
  Block block{0, nominal_frame_ns_, false};
  double start = next_start_ns_;
  if (!started_) {
    // A block must lie wholly in the past, with room to settle.
    if (pacing_ == AudioPacing::Device) latency_ns_ = std::max(latency_ns_, block_ns + settle_ns + jitter_ns);
    start = now - latency_ns_;
    smoothed_lag_ns_ = latency_ns_;
  } else if (pacing_ == AudioPacing::Device) {
    const double lag = now - start;
    if (lag < block_ns) {
      // Asked further ahead than the latency covers (a sound server filling a large
      // buffer at once): rendered that much further behind from now on. The bit of
      // sound it asks for again is the one just heard, so a tone comes out longer
      // once, by that much, and never breaks.
      latency_ns_ = std::min(longest_latency_ns, latency_ns_ + (block_ns + settle_ns - lag));
      start = now - latency_ns_;
      block.moved = true;
    } else if (lag > latency_ns_ + block_ns + jitter_ns) {
      // The device ran dry (or the callback came late): back to the latency within
      // this block, skipping what could no longer be heard in time.
      start = now - latency_ns_;
      block.moved = true;
    } else {
      smoothed_lag_ns_ += (lag - smoothed_lag_ns_) / lag_average_blocks;
      const double pace_change =
          std::clamp((smoothed_lag_ns_ - latency_ns_) * pace_per_lag_ns, -largest_pace_change, largest_pace_change);
      block.frame_ns = nominal_frame_ns_ * (1 + pace_change);
    }
    if (block.moved) {
      smoothed_lag_ns_ = latency_ns_;
      ++moves_;
    }
  }
  started_ = true;
  start = std::max(0.0, start);
  block.start_ns = static_cast<std::uint64_t>(std::llround(start));
  next_start_ns_ = start + static_cast<double>(frames) * block.frame_ns;
  return block;
}

}  // namespace pc
