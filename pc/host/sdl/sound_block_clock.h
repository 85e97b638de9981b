// Where each block the sound device asks for starts in machine time. The sound lags
// machine time by a latency, so that every change of a block has been reported when
// it is rendered; the blocks follow each other without a gap or an overlap as long as
// the device asks in step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/host/sdl/audio_pacing.h"

namespace pc {

class SoundBlockClock {
 public:
  SoundBlockClock(int sample_rate_hz, std::size_t block_frames, AudioPacing pacing);

  struct Block {
    std::uint64_t start_ns = 0;
    // The block does not follow on from the one before: the device ran dry, or asked
    // for more ahead than the latency covered. The sound as it was goes on from here.
    bool moved = false;
  };
  // The block of `frames` frames asked for at host time `now_ns`.
  Block next(std::uint64_t now_ns, std::size_t frames);

  std::uint64_t latency_ns() const { return latency_ns_; }
  int moves() const { return moves_; }

 private:
  int sample_rate_hz_;
  AudioPacing pacing_;
  std::uint64_t latency_ns_;
  bool started_ = false;
  // The blocks since the last move start at anchor_ns_, one after the other.
  std::uint64_t anchor_ns_ = 0;
  std::uint64_t frames_since_anchor_ = 0;
  int moves_ = 0;
};

}  // namespace pc
