#include "pc/host/sdl/sound_block_clock.h"

#include <algorithm>

#include "pc/host/sdl/audio_frames.h"

namespace pc {
namespace {

// Room for the scheduling of the callback, so that the changes of a block have been
// reported when it is rendered.
constexpr std::uint64_t settle_ns = 1'000'000;
// A sound server that asks for ever more ahead is not followed beyond this.
constexpr std::uint64_t longest_latency_ns = 100'000'000;

}  // namespace

SoundBlockClock::SoundBlockClock(int sample_rate_hz, std::size_t block_frames, AudioPacing pacing)
    : sample_rate_hz_(sample_rate_hz),
      pacing_(pacing),
      latency_ns_(frames_ns(block_frames, sample_rate_hz) + settle_ns) {}

SoundBlockClock::Block SoundBlockClock::next(std::uint64_t now_ns, std::size_t frames) {
  const std::uint64_t block_ns = frames_ns(frames, sample_rate_hz_);
  Block block{anchor_ns_ + frames_ns(frames_since_anchor_, sample_rate_hz_), false};
  if (!started_) {
    started_ = true;
    block.start_ns = now_ns > latency_ns_ ? now_ns - latency_ns_ : 0;
  } else if (pacing_ == AudioPacing::Device) {
    // The block must lie wholly in the past, with room to settle. A device that asks
    // further ahead (a sound server filling a large buffer at once) is rendered that
    // much further behind from now on; the bit of sound it asks for again is the one
    // just heard, so a tone comes out longer once, by that much, and never breaks.
    const std::uint64_t needed_ns = block_ns + settle_ns;
    const std::uint64_t lag_ns = now_ns > block.start_ns ? now_ns - block.start_ns : 0;
    if (lag_ns < needed_ns) {
      latency_ns_ = std::min(longest_latency_ns, latency_ns_ + (needed_ns - lag_ns));
      block.start_ns = now_ns > needed_ns ? now_ns - needed_ns : 0;
      block.moved = true;
    } else if (lag_ns > latency_ns_ + block_ns) {
      // The device ran dry (or the callback came late): back to the latency within
      // this block, skipping what could no longer be heard in time.
      block.start_ns = now_ns - latency_ns_;
      block.moved = true;
    }
  }
  if (block.moved || frames_since_anchor_ == 0) {
    anchor_ns_ = block.start_ns;
    frames_since_anchor_ = 0;
  }
  if (block.moved) ++moves_;
  frames_since_anchor_ += frames;
  return block;
}

}  // namespace pc
