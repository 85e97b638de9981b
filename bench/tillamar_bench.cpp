// Tillamar on the headless machine and its filters: the sampling rate its status row
// shows with the kit's presets in both orders, the rate the sampling path reaches with
// the smallest delay, and the cost of one filter step.
//   build/release/bench/tillamar_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "bench/tillamar_rates.h"
#include "programs/headless_machine.h"
#include "programs/program_entries.h"
#include "scope/band_pass_filter.h"

namespace {

namespace fs = std::filesystem;

fs::path disk_with(const std::string& presets) {
  const fs::path disk = fs::temp_directory_path() / ("fistlab_tillamar_bench_" + std::to_string(::getpid()));
  fs::create_directories(disk);
  std::ofstream(disk / "PRESET.DTA", std::ios::binary) << presets;
  return disk;
}

std::string kit_presets() {
  std::ifstream in(fs::path(FISTLAB_KIT_DIR) / "PRESET.DTA", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Tillamar hearing a keyed 750 Hz tone for `seconds`; order 8 is chosen with F9 at once.
void run_sweeps(benchmark::State& state, const std::string& presets, int order, double seconds) {
  const fs::path disk = disk_with(presets);
  std::string events = "0 key-down\n";
  if (order == 8) events += "0.01 press F9\n";
  events += std::to_string(seconds) + " press Esc\n";
  const programs::MachineOptions options{.directory = disk,
                                         .replies = {""},
                                         .events = pc::parse_event_script(events, "bench"),
                                         .microphone = {.kind = pc::MicrophoneSource::Kind::KeyedTone, .tone_hz = 750},
                                         .capture_screens = false};
  std::vector<double> rates;
  double virtual_seconds = 0;
  double real_seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const programs::MachineResult result = programs::run_headless(programs::tillamar_main, options);
    real_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    virtual_seconds += result.virtual_seconds;
    rates = tillamar_bench::rates_shown(result.transcript);
  }
  tillamar_bench::count_rates(state, rates);
  state.counters["x_real_time"] = virtual_seconds / real_seconds;
  fs::remove_all(disk);
}

void BM_TillamarKitPresets(benchmark::State& state) {
  run_sweeps(state, kit_presets(), static_cast<int>(state.range(0)), 30);
  tillamar_bench::count_distance_from_design(state);
}
BENCHMARK(BM_TillamarKitPresets)->ArgName("order")->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

// A delay of 1 and sweeps of 25: the rate of the take-filter-plot path alone.
void BM_TillamarSmallestDelay(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  run_sweeps(state, " 1, 25, 1\r\n 1, 25, 1\r\n", order, 10);
  state.counters["x_design_rate_min"] = state.counters["rate_shown_min"] / tillamar_bench::design_rate_hz;
}
BENCHMARK(BM_TillamarSmallestDelay)->ArgName("order")->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

// One filter step on a keyed-tone-like input.
void BM_FilterStep(benchmark::State& state) {
  scope::BandPassFilter filter;
  scope::select_filter(filter, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<float> input(1024);
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>((i * 37 + 11) % 256);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scope::filter_step(filter, input[i]));
    i = (i + 1) % input.size();
  }
}
BENCHMARK(BM_FilterStep)->ArgNames({"filter", "order"})->Args({1, 4})->Args({1, 8})->Args({3, 8});

}  // namespace

BENCHMARK_MAIN();
