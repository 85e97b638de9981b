// Tillamar in the SDL window, hearing a 750 Hz tone through SDL's capture: the sampling
// rate its status row shows with the kit's presets in both orders, measured on this
// machine's real clock, and the rate of the sampling path with the smallest delay. Runs
// under SDL's dummy video and disk audio drivers, so it needs no display or sound card:
//   build/release/bench/sdl_tillamar_bench
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "bench/tillamar_rates.h"
#include "console/console.h"
#include "console/program_run.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"
#include "programs/program_entries.h"
#include "tests/support/sdl/sdl_events.h"
#include "tests/support/sdl/typing_host.h"

namespace {

namespace fs = std::filesystem;

// A tone of `seconds` at 48 kHz, 8-bit unsigned, for SDL's disk capture.
void write_tone(const fs::path& file, double seconds) {
  constexpr double rate_hz = 48000;
  std::vector<char> samples(static_cast<std::size_t>(seconds * rate_hz));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double phase = 2 * std::numbers::pi * 750 * static_cast<double>(i) / rate_hz;
    samples[i] = static_cast<char>(128 + std::lround(60 * std::sin(phase)));
  }
  std::ofstream(file, std::ios::binary).write(samples.data(), static_cast<std::streamsize>(samples.size()));
}

void push_key(pc::SdlHost& host, SDL_Scancode key) {
  SDL_Event event = fistlab_test::key_event(host.window().id(), key);
  SDL_PushEvent(&event);
}

// Tillamar for `seconds` of real time after Enter; order 8 is chosen with F9 at once.
void run_in_window(benchmark::State& state, const std::string& presets, int order, double seconds) {
  const fs::path dir = fs::temp_directory_path() / ("fistlab-sdl-tillamar-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "PRESET.DTA", std::ios::binary) << presets;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (dir / "speaker.raw").c_str(), 1);
  ::setenv("SDL_DISKAUDIOFILEIN", (dir / "microphone.raw").c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  write_tone(dir / "microphone.raw", seconds + 5);

  std::vector<double> rates;
  for (auto _ : state) {
    pc::SdlHostConfig config;
    config.audio_pacing = pc::AudioPacing::HeldToProgram;
    pc::SdlHost host(config);
    std::atomic<bool> running{false};
    fistlab_test::TypingHost typing(host, {""}, [&](const pc::Screen&) { running = true; });
    pc::Pc machine(typing, {.current_directory = dir});
    host.attach(machine);
    console::Console console(machine);
    std::thread user([&] {
      while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (order == 8) push_key(host, SDL_SCANCODE_F9);
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      push_key(host, SDL_SCANCODE_ESCAPE);
    });
    console::run_program(console, programs::tillamar_main);
    user.join();
    if (!host.has_sound_card()) state.SkipWithError(("no microphone: " + host.warnings()).c_str());
    rates = tillamar_bench::rates_shown(typing.transcript);
  }
  tillamar_bench::count_rates(state, rates);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

void BM_TillamarInTheWindow(benchmark::State& state) {
  std::ifstream in(fs::path(FISTLAB_KIT_DIR) / "PRESET.DTA", std::ios::binary);
  run_in_window(state, {std::istreambuf_iterator<char>(in), {}}, static_cast<int>(state.range(0)), 12);
  tillamar_bench::count_distance_from_design(state);
}
BENCHMARK(BM_TillamarInTheWindow)
    ->ArgName("order")
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_TillamarInTheWindowSmallestDelay(benchmark::State& state) {
  run_in_window(state, " 1, 25, 1\r\n 1, 25, 1\r\n", static_cast<int>(state.range(0)), 4);
  state.counters["x_design_rate_min"] = state.counters["rate_shown_min"] / tillamar_bench::design_rate_hz;
}
BENCHMARK(BM_TillamarInTheWindowSmallestDelay)
    ->ArgName("order")
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
