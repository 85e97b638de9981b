// Where each block the sound device asks for lies in machine time. The sound lags
// machine time by a latency, so that every change of a block has been reported when
// it is rendered. The blocks follow on from one another without a gap or an overlap;
// a device whose clock runs a little fast or slow against the machine's is followed by
// rendering each block a little longer or shorter in machine time (at most 0.2 %, a
// change of pitch no ear hears), so the lag stays at the latency. Only a device that
// ran dry, or one that asks further ahead than the latency covers, moves a block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hosts/sdl/audio_pacing.h"

namespace pc {

class SoundBlockClock {
 public:
  SoundBlockClock(int sample_rate_hz, std::size_t block_frames, AudioPacing pacing);

  struct Block {
    std::uint64_t start_ns = 0;
    double frame_ns = 0;  // machine time from one frame to the next
    // The block does not follow on from the one before: the device ran dry, or asked
    // for more ahead than the latency covered. The sound as it was goes on from here.
    bool moved = false;
  };
  // The block of `frames` frames asked for at host time `now_ns`.
  Block next(std::uint64_t now_ns, std::size_t frames);

  // The lag of the sound behind machine time that the blocks are kept at.
  std::uint64_t latency_ns() const { return static_cast<std::uint64_t>(latency_ns_); }
  int moves() const { return moves_; }

 private:
  double nominal_frame_ns_;
  AudioPacing pacing_;
  double latency_ns_;
  bool started_ = false;
  double next_start_ns_ = 0;
  double smoothed_lag_ns_ = 0;
  int moves_ = 0;
};

}  // namespace pc
