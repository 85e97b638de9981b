// Quenlow in the SDL window, keyed through SDL at known times: how exactly the real
// machine stores what was keyed, how soon the sidetone follows the key, and how much
// of a core the recorder uses while it waits. Runs under SDL's dummy video and disk
// audio drivers, so it needs no display or sound card:
//   build/release/bench/sdl_recorder_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/keyed_recording.h"
#include "console/console.h"
#include "console/program_run.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"
#include "programs/program_entries.h"
#include "tests/support/recording_numbers.h"
#include "tests/support/sdl/sdl_events.h"
#include "tests/support/sdl/typing_host.h"

namespace {

using bench::cpu_seconds;
using bench::paris_elements;
using bench::percentile;

constexpr double dot_ms = 30;  // 40 WPM

// SDL copies the event into its queue and lets any thread push, so a local event sent from the
// operator's thread is enough.
void push_space(pc::SdlHost& host, bool down) {
  SDL_Event event = fistlab_test::key_event(host.window().id(), SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE,
                                            down ? SDL_KEYDOWN : SDL_KEYUP);
  SDL_PushEvent(&event);
}

void BM_QuenlowKeyedThroughSdl(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fistlab-sdl-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"IM-UNITS.DTA", "IM-SEND.TXT"}) {
    std::filesystem::copy_file(std::filesystem::path(FISTLAB_KIT_DIR) / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (dir / "speaker.raw").c_str(), 1);
  ::setenv("SDL_DISKAUDIOFILEIN", (dir / "microphone.raw").c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  std::ofstream(dir / "microphone.raw");

  const std::vector<double> elements = paris_elements(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pc::SdlHostConfig config;
    config.microphone = false;
    config.audio_pacing = pc::AudioPacing::HeldToProgram;
    config.speaker.switch_log = pc::SoundSwitchLog::Kept;
    pc::SdlHost host(config);
    std::atomic<bool> recording{false};
    fistlab_test::TypingHost typing(host, {"40", "N", "Y", ""}, [&](const pc::Screen&) { recording = !recording; });
    pc::Pc machine(typing, {.current_directory = dir});
    host.attach(machine);
    console::Console console(machine);

    std::vector<std::uint64_t> pushed_ns;  // the time of each key change
    double idle_cpu_percent = 0;
    double keying_cpu_percent = 0;
    std::thread operator_hand([&] {
      while (!recording) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // A second with the key up: the recorder waits for the first mark.
      const double idle_cpu = cpu_seconds();
      std::this_thread::sleep_for(std::chrono::seconds(1));
      idle_cpu_percent = (cpu_seconds() - idle_cpu) * 100;
      const double keying_cpu = cpu_seconds();
      const auto keying_start = std::chrono::steady_clock::now();
      const auto start = keying_start + std::chrono::milliseconds(10);
      double at_ms = 0;
      for (std::size_t i = 0; i <= elements.size(); ++i) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long>(at_ms * 1000)));
        push_space(host, i % 2 == 0 && i < elements.size());
        pushed_ns.push_back(host.host_ns());
        if (i < elements.size()) at_ms += elements[i] * dot_ms;
      }
      const double keying_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - keying_start).count();
      keying_cpu_percent = (cpu_seconds() - keying_cpu) / keying_s * 100;
      std::this_thread::sleep_for(std::chrono::seconds(1));
      SDL_Event esc = fistlab_test::key_event(host.window().id(), SDL_SCANCODE_ESCAPE);
      SDL_PushEvent(&esc);
    });
    console::run_program(console, programs::quenlow_main);
    operator_hand.join();

    // Stored values (the key-timing correction included) against the true lengths,
    // taken from when the key really changed. The file counts the closing space and
    // the closing 0 with the keyed values.
    const std::vector<double> numbers = test_support::recording_numbers(dir / "IM-REC.DAT");
    const std::size_t stored = numbers.empty() ? 0 : static_cast<std::size_t>(numbers[0]) - 2;
    std::size_t within_one_tick = 0;
    double worst_error_ms = 0;
    const std::size_t compared = std::min(elements.size(), stored);
    for (std::size_t i = 0; i < compared && 3 + i < numbers.size(); ++i) {
      const double true_ms = static_cast<double>(pushed_ns[i + 1] - pushed_ns[i]) / 1e6;
      const double value = numbers[3 + i];
      const double error_ms = std::abs(std::abs(value) - true_ms);
      worst_error_ms = std::max(worst_error_ms, error_ms);
      if (error_ms <= bench::one_tick_stored_ms) ++within_one_tick;
    }
    // Key down to the tone's block handed to the sound device.
    std::vector<double> latency_ms;
    const std::vector<pc::SoundSwitch> switches = host.speaker_output()->switches();
    for (std::size_t i = 0; i < switches.size() && i < pushed_ns.size(); i += 2) {
      latency_ms.push_back(static_cast<double>(switches[i].handed_over_ns - pushed_ns[i]) / 1e6);
    }

    state.counters["elements"] = static_cast<double>(elements.size());
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["within_1_tick_pct"] =
        100.0 * static_cast<double>(within_one_tick) / static_cast<double>(elements.size());
    state.counters["worst_error_ms"] = worst_error_ms;
    state.counters["sidetone_switches"] = static_cast<double>(switches.size());
    state.counters["key_to_sound_mean_ms"] =
        latency_ms.empty()
            ? 0
            : std::accumulate(latency_ms.begin(), latency_ms.end(), 0.0) / static_cast<double>(latency_ms.size());
    state.counters["key_to_sound_p99_ms"] = percentile(latency_ms, 0.99);
    state.counters["cpu_waiting_pct"] = idle_cpu_percent;
    state.counters["cpu_keying_pct"] = keying_cpu_percent;
  }
  if (std::getenv("FISTLAB_BENCH_KEEP") == nullptr) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
}

}  // namespace

// Ten words are 493 dots of 30 ms, about 14.8 s of keying paced by the wall clock, hence a single
// iteration measured in real time.
BENCHMARK(BM_QuenlowKeyedThroughSdl)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
