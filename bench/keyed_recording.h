// What the window benchmarks share: the text the recorder benchmarks key, the stored
// values read back, the process's CPU time and a percentile.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

// One tick of the recorders' fast clock (2386 timer cycles), and how far a length
// measured to within one tick can lie from the truth once the recording has rounded
// it to whole milliseconds.
inline constexpr double tick_ms = 2386 * 1000.0 / 1193180;
inline constexpr double one_tick_stored_ms = tick_ms + 0.5;

// Marks and spaces of "PARIS " repeated, in dots, key down first.
inline std::vector<double> paris_elements(int words) {
  const std::vector<std::string> letters{".--.", ".-", ".-.", "..", "..."};
  std::vector<double> dots;
  for (int w = 0; w < words; ++w) {
    for (std::size_t l = 0; l < letters.size(); ++l) {
      for (std::size_t e = 0; e < letters[l].size(); ++e) {
        dots.push_back(letters[l][e] == '.' ? 1 : 3);
        const bool last_of_letter = e + 1 == letters[l].size();
        const bool last_of_word = last_of_letter && l + 1 == letters.size();
        if (!(last_of_word && w + 1 == words)) dots.push_back(last_of_word ? 7 : last_of_letter ? 3 : 1);
      }
    }
  }
  return dots;
}

inline double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Percent of one core the process used while `wait` ran.
template <typename Wait>
double cpu_percent_during(Wait wait) {
  const double cpu = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  wait();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (cpu_seconds() - cpu) / seconds * 100;
}

inline double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace bench
