// How fast the headless machine runs programs: virtual seconds per real second for a
// recorder-like loop and for the analyzers' busy wait between listed times, and the
// cost of one screen capture.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "pc/host/headless/png_writer.h"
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

void BM_GraphicsCapture(benchmark::State& state) {
  pc::Screen screen;
  screen.mode = pc::VideoMode::Graphics;
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>(i * 7 / 640 % 16);
  for (auto _ : state) benchmark::DoNotOptimize(pc::encode_png(pc::render_picture(screen)));
}
BENCHMARK(BM_GraphicsCapture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
