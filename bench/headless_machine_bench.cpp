// How fast the headless machine runs programs: virtual seconds per real second for a
// recorder-like loop, for the analyzers' busy wait between listed times and for Varnost
// listing the times of a long recording, and the cost of one screen capture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "hosts/headless/png_writer.h"
#include "pc/ports.h"
#include "programs/headless_machine.h"

namespace {

// A 500 Hz tick that samples the hand key, and a loop that polls the keyboard and the
// clock until Esc, as the recorders do.
void recorder_like(console::Console& c) {
  int closed = 0;
  c.port_out(pc::port::pit_mode, pc::pit_channel_0_square_wave);
  c.port_out(pc::port::pit_channel_0, 0x52);
  c.port_out(pc::port::pit_channel_0, 0x09);
  c.on_timer_tick([&] {
    if ((c.port_in(pc::port::game_port) & pc::game_port_button_1) == 0) ++closed;
  });
  while (c.poll_key() != "\x1b") benchmark::DoNotOptimize(c.seconds_since_midnight());
  c.on_timer_tick({});
}

void BM_RecorderLoop(benchmark::State& state) {
  const programs::MachineOptions options{
      .events = pc::parse_event_script("1 key-down\n2 key-up\n10 press Esc\n", "bench"), .capture_screens = false};
  double virtual_seconds = 0;
  for (auto _ : state) virtual_seconds += programs::run_headless(recorder_like, options).virtual_seconds;
  state.counters["virtual_s_per_s"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecorderLoop)->Unit(benchmark::kMillisecond);

// The analyzers' time lists wait 0.05 s after each value by reading the clock.
void busy_waits(console::Console& c) {
  for (int value = 0; value < 200; ++value) c.wait_seconds(0.05f);
}

void BM_BusyWait(benchmark::State& state) {
  const programs::MachineOptions options{.capture_screens = false};
  double virtual_seconds = 0;
  for (auto _ : state) virtual_seconds += programs::run_headless(busy_waits, options).virtual_seconds;
  state.counters["virtual_s_per_s"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyWait)->Unit(benchmark::kMillisecond);

// Varnost with the time lists on, over a recording of 17000 values (dots and element
// spaces of 60 ms), up to the pause after the lists; the gap method lists them once.
void BM_VarnostTimeLists(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fistlab-bench-lists-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::filesystem::path(FISTLAB_KIT_DIR) / "IM-UNITS.DTA", dir / "IM-UNITS.DTA",
                             std::filesystem::copy_options::overwrite_existing);
  constexpr int values = 17000;
  std::string recording = " " + std::to_string(values + 1) + " \r\n 20.0, 20.0\r\n";
  for (int i = 0; i < values; ++i)
    recording += (i % 2 == 0 ? "   60," : "  -60,") + std::string(i % 12 == 11 ? "\r\n" : "");
  recording += "    0\r\n";
  std::ofstream(dir / "IM-BIG.DAT", std::ios::binary) << recording;
  programs::MachineOptions options{
      .directory = dir, .replies = {"IM-BIG.DAT", "y", "g"}, .max_seconds = 5000, .capture_screens = false};
  options.replies.resize(9);  // the two ratios, the two speeds, F and W: Enter
  double virtual_seconds = 0;
  for (auto _ : state) virtual_seconds += programs::run_headless("varnost", options).virtual_seconds;
  state.counters["virtual_s"] = virtual_seconds / static_cast<double>(state.iterations());
  state.counters["virtual_s_per_s"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_VarnostTimeLists)->Unit(benchmark::kMillisecond);

void BM_GraphicsCapture(benchmark::State& state) {
  pc::Screen screen;
  screen.mode = pc::VideoMode::Graphics;
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>(i * 7 / 640 % 16);
  for (auto _ : state) benchmark::DoNotOptimize(pc::encode_png(pc::render_picture(screen)));
}
BENCHMARK(BM_GraphicsCapture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
