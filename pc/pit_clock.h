// Conversions between machine time and cycles of the timer's 1193180 Hz input, exact
// in integers: 1193180 cycles take 10^9 ns, and both share the factor 20.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint64_t ns_per_cycle_group = 50'000'000;  // 10^9 / 20
inline constexpr std::uint64_t cycles_per_group = 59'659;        // 1193180 / 20

// Whole input cycles completed in the given time.
constexpr std::uint64_t pit_cycles(std::uint64_t ns) {
  return ns / ns_per_cycle_group * cycles_per_group + ns % ns_per_cycle_group * cycles_per_group / ns_per_cycle_group;
}

// The time at which the given number of input cycles is complete (rounded up to a whole ns).
constexpr std::uint64_t pit_cycles_to_ns(std::uint64_t cycles) {
  return cycles / cycles_per_group * ns_per_cycle_group +
         (cycles % cycles_per_group * ns_per_cycle_group + cycles_per_group - 1) / cycles_per_group;
}

}  // namespace pc
