// Audio frames as machine time.
#pragma once

#include <cstdint>

namespace pc {

// How long `frames` frames at `rate_hz` last, in whole nanoseconds (rounded down).
constexpr std::uint64_t frames_ns(std::uint64_t frames, int rate_hz) {
  return frames * 1'000'000'000ULL / static_cast<std::uint64_t>(rate_hz);
}

}  // namespace pc
