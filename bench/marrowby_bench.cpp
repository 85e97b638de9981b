// Marrowby on the headless machine: the sample rate its columns achieve, against the
// rate its calibration measured, and how much faster than real time it runs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/marrowby_sweeps.h"
#include "hosts/headless/script_event.h"
#include "programs/headless_machine.h"
#include "programs/program_entries.h"

namespace {

// A keyed tone for 20 virtual seconds with the given samples to a column.
void BM_MarrowbySampleRate(benchmark::State& state) {
  const int group_size = static_cast<int>(state.range(0));
  programs::MachineOptions options;
  options.replies = {"1", std::to_string(group_size), "Y"};
  options.events = pc::parse_event_script("1 key-down\n10 key-up\n20 press Esc\n", "events");
  options.microphone.kind = pc::MicrophoneSource::Kind::KeyedTone;
  options.microphone.tone_hz = 750;
  options.capture_screens = false;
  double virtual_seconds = 0;
  std::string transcript;
  for (auto _ : state) {
    const programs::MachineResult result = programs::run_headless(programs::marrowby_main, options);
    virtual_seconds += result.virtual_seconds;
    transcript = result.transcript;
  }
  marrowby_bench::count_sweeps(state, transcript, group_size);
  state.counters["x_real_time"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MarrowbySampleRate)->Arg(1)->Arg(10)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
