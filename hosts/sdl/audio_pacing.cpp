/*
 * Holds the calling thread by asking every 200 microseconds or so whether its block is due.
 */
#include "hosts/sdl/audio_pacing.h"

#include <chrono>
#include <thread>

namespace pc {

void hold_callback(const std::function<bool()>& released) {
  while (!released()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void hold_capture(const MonotonicClock& clock, const SourceClock& sample_clock, std::uint64_t count,
                  std::uint64_t block_ns) {
  if (!sample_clock.started()) return;
  const double due_ns = sample_clock.placed_ns(count);
  // The limit is fixed before the wait begins: with 8 ms blocks the hold ends after about 16 ms,
  // however far ahead the samples' clock places the block.
  const std::uint64_t give_up_ns = clock.now_ns() + 2 * block_ns;
  hold_callback([&] {
    const std::uint64_t now_ns = clock.now_ns();
    return static_cast<double>(now_ns) >= due_ns || now_ns >= give_up_ns;
  });
}

}  // namespace pc
