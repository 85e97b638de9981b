// The figures of Marrowby's timing lines in a transcript, for its benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace marrowby_bench {

// The number after `label` on a timing line.
inline double figure_after(std::string_view line, std::string_view label) {
  const std::size_t at = line.find(label);
  return at == std::string_view::npos ? 0 : std::atof(std::string(line.substr(at + label.size())).c_str());
}

// The sweeps shown, the sample rate they achieved and the rate the calibration measured
// (eight times MAX FREQ), as the benchmark's counters.
inline void count_sweeps(benchmark::State& state, const std::string& transcript, int group_size) {
  double sweep_seconds = 0;
  int sweeps = 0;
  double max_freq_hz = 0;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("TRACE TIME =")) continue;
    sweep_seconds += figure_after(line, "TRACE TIME =");
    max_freq_hz = figure_after(line, "MAX FREQ =");
    ++sweeps;
  }
  constexpr double columns = 640;
  state.counters["sweeps"] = sweeps;
  state.counters["achieved_per_s"] = sweep_seconds > 0 ? sweeps * columns * group_size / sweep_seconds : 0;
  state.counters["calibrated_per_s"] = 8 * max_freq_hz;
}

}  // namespace marrowby_bench
