// The real machine's time: a monotonic clock counted from the moment the PC was
// switched on. Safe to read from the audio threads.
#pragma once

#include <chrono>
#include <cstdint>

namespace pc {

class MonotonicClock {
 public:
  std::uint64_t now_ns() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count());
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace pc
