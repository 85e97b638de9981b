// What Tillamar's status rows showed, for its benchmarks: the sampling rate at the end
// of each sweep, taken from the transcript.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

namespace tillamar_bench {

constexpr double design_rate_hz = 8000;

// The rates in order; a status line drawn again on a cleared screen is left out.
inline std::vector<double> rates_shown(const std::string& transcript) {
  static const std::regex status_rate(R"((\d+\.\d\d) SEC *(>?)(\d+) HZ)");
  std::vector<double> rates;
  std::size_t previous_end = 0;
  for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), status_rate); it != std::sregex_iterator();
       ++it) {
    const auto start = static_cast<std::size_t>(it->position());
    const bool redrawn = transcript.find('\f', previous_end) < start;
    previous_end = start + static_cast<std::size_t>(it->length());
    if (!redrawn) rates.push_back(std::stod((*it)[3]));
  }
  return rates;
}

// The figures of the rates shown. The first two sweeps (the start, a switch of order)
// and the last (Esc waits in the keyboard buffer, which every key check then reads)
// are left out.
inline void count_rates(benchmark::State& state, std::vector<double> rates) {
  rates.erase(rates.begin(), rates.begin() + std::min<std::ptrdiff_t>(2, std::ssize(rates)));
  if (!rates.empty()) rates.pop_back();
  if (rates.empty()) {
    state.SkipWithError("no complete sweep");
    return;
  }
  const auto [low, high] = std::minmax_element(rates.begin(), rates.end());
  state.counters["sweeps"] = static_cast<double>(rates.size());
  state.counters["rate_shown_min"] = *low;
  state.counters["rate_shown_max"] = *high;
  state.counters["rate_shown_mean"] =
      std::accumulate(rates.begin(), rates.end(), 0.0) / static_cast<double>(rates.size());
}

// How far from the design rate the rates shown went, in percent.
inline void count_distance_from_design(benchmark::State& state) {
  const double low = state.counters["rate_shown_min"];
  const double high = state.counters["rate_shown_max"];
  state.counters["worst_off_design_pct"] = std::max(high - design_rate_hz, design_rate_hz - low) / design_rate_hz * 100;
}

}  // namespace tillamar_bench
