#include "hosts/sdl/sound_block_clock.h"

#include <algorithm>
#include <cmath>

namespace pc {
namespace {

// Room beyond what the program's reports have needed lately, for the scheduling of
// the callback.
constexpr double room_ns = 500'000;
// The lag of earlier versions beyond the block, 1 ms to settle and 2 ms for callbacks
// that come early: where the sound starts, and the least it keeps at the safe latency.
constexpr double safe_floor_ns = 3'000'000;
// How far later than in step a callback may come and still be followed on.
constexpr double late_allowance_ns = 2'000'000;
// A sound server that asks for ever more ahead is not followed beyond this.
constexpr double longest_latency_ns = 100'000'000;
// What the device and the program needed is remembered for two to four seconds.
constexpr std::uint64_t need_span_ns = 2'000'000'000;
// While silent, the lag is set right at once when the latency changed by more than
// this, or when the lag is this far off it; else the pace follows.
constexpr double small_change_ns = 100'000;
constexpr double far_off_ns = 1'000'000;
// The lag is followed as its average over about this many blocks, so one early or
// late callback does not change the pace; a lag off by 1 ms changes the pace by
// 0.1 % at once, and by as much again for every 2 s it stays off, so that a device
// whose clock drifts is followed with the lag at the latency; at most by 0.2 %.
constexpr double lag_average_blocks = 16;
constexpr double pace_per_lag_ns = 1e-9;
constexpr double pace_integral_ns = 2e9;
constexpr double largest_pace_change = 0.002;

}  // namespace

SoundBlockClock::SoundBlockClock(int sample_rate_hz, std::size_t block_frames, AudioPacing pacing, AudioLatency latency)
    : nominal_frame_ns_(1e9 / sample_rate_hz),
      pacing_(pacing),
      floor_ns_(latency == AudioLatency::Safe ? safe_floor_ns : 0),
      latency_ns_(static_cast<double>(block_frames) * nominal_frame_ns_ + safe_floor_ns),
      asked_ahead_ns_(need_span_ns),
      report_delay_ns_(need_span_ns) {}

void SoundBlockClock::change_reported(std::uint64_t delay_ns, std::uint64_t now_ns) {
  report_delay_ns_.add(static_cast<double>(delay_ns), now_ns);
}

std::uint64_t SoundBlockClock::asked_ahead_ns(std::uint64_t now_ns) const {
  return static_cast<std::uint64_t>(std::max(0.0, asked_ahead_ns_.peak(now_ns)));
}

std::uint64_t SoundBlockClock::report_delay_ns(std::uint64_t now_ns) const {
  return static_cast<std::uint64_t>(report_delay_ns_.peak(now_ns));
}

double SoundBlockClock::wanted_latency_ns(double block_ns, std::uint64_t now_ns) const {
  const double room = report_delay_ns_.peak(now_ns) + room_ns;
  return std::min(longest_latency_ns,
                  block_ns + std::max(floor_ns_, std::max(0.0, asked_ahead_ns_.peak(now_ns)) + room));
}

SoundBlockClock::Block SoundBlockClock::next(std::uint64_t now_ns, std::size_t frames, std::uint64_t quiet_until_ns) {
  const double now = static_cast<double>(now_ns);
  const double block_ns = static_cast<double>(frames) * nominal_frame_ns_;
  Block block{0, nominal_frame_ns_, false};
  double start = next_start_ns_;
  if (!started_) {
    // A block must lie wholly in the past, with room to settle.
    if (pacing_ == AudioPacing::Device) latency_ns_ = std::max(latency_ns_, block_ns + safe_floor_ns);
    start = now - latency_ns_;
    first_ns_ = now_ns;
    smoothed_lag_ns_ = latency_ns_;
  } else if (pacing_ == AudioPacing::Device) {
    const double lag = now - start;
    asked_ahead_ns_.add(smoothed_lag_ns_ - lag, now_ns);
    if (lag < block_ns) {
      // Asked further ahead than the lag covers (a sound server filling a large
      // buffer at once): rendered that much further behind from now on. The bit of
      // sound it asks for again is the one just heard, so a tone comes out longer
      // once, by that much, and never breaks.
      latency_ns_ = std::min(longest_latency_ns,
                             std::max(wanted_latency_ns(block_ns, now_ns), latency_ns_ + block_ns + room_ns - lag));
      start = now - latency_ns_;
      block.moved = true;
    } else if (lag > smoothed_lag_ns_ + block_ns + late_allowance_ns) {
      // The device ran dry (or the callback came much later than lately): back to the
      // latency within this block, skipping what could no longer be heard in time.
      start = now - latency_ns_;
      block.moved = true;
    } else {
      smoothed_lag_ns_ += (lag - smoothed_lag_ns_) / lag_average_blocks;
      // The lag comes down only once the device has been watched for long enough.
      const double wanted = wanted_latency_ns(block_ns, now_ns);
      double change_ns = 0;
      if (wanted > latency_ns_ || now_ns >= first_ns_ + need_span_ns) {
        change_ns = wanted - latency_ns_;
        latency_ns_ = wanted;
      }
      const double shifted_start = start + smoothed_lag_ns_ - latency_ns_;
      const bool quiet = static_cast<double>(quiet_until_ns) >= std::max(start, shifted_start);
      const bool shift = std::abs(change_ns) > small_change_ns || std::abs(smoothed_lag_ns_ - latency_ns_) > far_off_ns;
      if (quiet && shift) {
        // Only silence is skipped or heard again.
        start = shifted_start;
        smoothed_lag_ns_ = latency_ns_;
      } else {
        const double error = (smoothed_lag_ns_ - latency_ns_) * pace_per_lag_ns;
        // Only a lag near the latency tells of the device's clock; one far off is being
        // brought to a new latency.
        if (std::abs(smoothed_lag_ns_ - latency_ns_) < far_off_ns) {
          drift_pace_ =
              std::clamp(drift_pace_ + error * block_ns / pace_integral_ns, -largest_pace_change, largest_pace_change);
        }
        const double pace_change = std::clamp(error + drift_pace_, -largest_pace_change, largest_pace_change);
        block.frame_ns = nominal_frame_ns_ * (1 + pace_change);
      }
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
