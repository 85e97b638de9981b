// The real machine's time: a monotonic clock counted from the moment the PC was
// switched on. Safe to read from the audio threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace pc {

class MonotonicClock {
 public:
  std::uint64_t now_ns() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count());
  }
  // Sleeps until the clock reads `at_ns`, however early the thread is woken.
  void sleep_until(std::uint64_t at_ns) const {
    for (std::uint64_t now = now_ns(); now < at_ns; now = now_ns())
      std::this_thread::sleep_for(std::chrono::nanoseconds(at_ns - now));
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace pc
