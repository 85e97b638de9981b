// Where each block the sound device asks for lies in machine time. The sound lags
// machine time, so that every change of a block has been reported when it is
// rendered, and the lag follows what the device and the program need: the block, how
// much further ahead than in step the device has asked lately, and how late the
// program has reported its changes lately, with a little room. A device that asks
// further ahead moves the sound back at once; once it asks less, the lag comes down
// again. The blocks follow on from one another without a gap or an overlap while a
// tone sounds: a device whose clock runs a little fast or slow against the machine's,
// and a lag that comes down, are followed by rendering each block a little longer or
// shorter in machine time (at most 0.2 %, a change of pitch no ear hears). While the
// speaker is silent the lag changes at once, since only silence is skipped or heard
// twice. Only a device that ran dry, or one that asks further ahead than the lag
// covers, moves a block that sounds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hosts/sdl/audio_pacing.h"
#include "hosts/sdl/recent_peak.h"

namespace pc {

class SoundBlockClock {
 public:
  SoundBlockClock(int sample_rate_hz, std::size_t block_frames, AudioPacing pacing,
                  AudioLatency latency = AudioLatency::Low);

  struct Block {
    std::uint64_t start_ns = 0;
    double frame_ns = 0;  // machine time from one frame to the next
    // The block does not follow on from the one before while the sound may have
    // sounded: the device ran dry, or asked for more ahead than the lag covered. The
    // sound as it was goes on from here.
    bool moved = false;
  };
  // The block of `frames` frames asked for at host time `now_ns`. The speaker is
  // silent from where the block would follow on up to machine time `quiet_until_ns`
  // (0: it sounds).
  Block next(std::uint64_t now_ns, std::size_t frames, std::uint64_t quiet_until_ns = 0);
  // A change of the speaker reached the sound output at host time `now_ns`,
  // `delay_ns` after its machine time.
  void change_reported(std::uint64_t delay_ns, std::uint64_t now_ns);

  // The lag of the sound behind machine time that the blocks are kept at.
  std::uint64_t latency_ns() const { return static_cast<std::uint64_t>(latency_ns_); }
  int moves() const { return moves_; }
  // What the latency is made of at `now_ns`, beyond the block: how much further ahead
  // than in step the device asked lately, and how late the program reported lately.
  std::uint64_t asked_ahead_ns(std::uint64_t now_ns) const;
  std::uint64_t report_delay_ns(std::uint64_t now_ns) const;

 private:
  double wanted_latency_ns(double block_ns, std::uint64_t now_ns) const;

  double nominal_frame_ns_;
  AudioPacing pacing_;
  double floor_ns_;  // beyond the block
  double latency_ns_;
  bool started_ = false;
  std::uint64_t first_ns_ = 0;  // host time of the first block
  double next_start_ns_ = 0;
  double smoothed_lag_ns_ = 0;
  double drift_pace_ = 0;  // the part of the pace that follows the device's clock
  int moves_ = 0;
  RecentPeak asked_ahead_ns_;   // how much further ahead than in step the device asked
  RecentPeak report_delay_ns_;  // how late the program reported its changes
};

}  // namespace pc
